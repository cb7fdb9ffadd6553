#pragma once

#include "raw/color/RawMatrix.h"

#include <span>
#include <string_view>

// A camera key is LibRaw's make, a blank and its model, such as "Nikon D810".

/// What is known of a camera's colour beyond the daylight matrix that LibRaw supplies.
struct CameraProfile {
    std::string_view name;             ///< The start of the camera key.
    CameraMatrix colorMatrix1;         ///< Under standard light A.
    CameraOutputMatrix forwardMatrix1; ///< Under standard light A.
    CameraOutputMatrix forwardMatrix2; ///< Under D65.
    bool useForwardMatrices;
    std::string_view source{}; ///< The package and file that the numbers are taken from; empty for the first rows.
};

/// A daylight matrix that takes the place of LibRaw's.
struct CameraMatrixOverride {
    std::string_view name; ///< Any part of the camera key.
    CameraMatrix matrix;
    std::string_view source{}; ///< As in CameraProfile.
};

std::span<const CameraProfile> CameraProfileTable();
std::span<const CameraMatrixOverride> CameraMatrixOverrideTable();

/// The cameras of each table whose rows hold no numbers, because no source has them.
std::span<const std::string_view> CameraProfilesWithoutNumbers();
std::span<const std::string_view> CameraMatrixOverridesWithoutNumbers();

/// The name of the row that a camera key selects, with numbers or without; empty when it selects none. Only tests call
/// them.
std::string_view SelectedCameraProfileRow(std::string_view cameraKey);
std::string_view SelectedCameraMatrixOverrideRow(std::string_view cameraKey);

/// The matching row with the longest name; null when there is none, or when that row holds no numbers.
const CameraProfile*
LookupCameraProfile(std::string_view cameraKey, std::span<const CameraProfile> table = CameraProfileTable(),
                    std::span<const std::string_view> withoutNumbers = CameraProfilesWithoutNumbers());

/// The daylight matrix to develop with: the matching override with the longest name, else, or when that row holds no
/// numbers, `libraryMatrix`. An implausible matrix is replaced by one that takes the camera's channels for ProPhoto
/// RGB.
CameraMatrix
ApplyCameraMatrixOverrides(std::string_view cameraKey, const CameraMatrix& libraryMatrix,
                           std::span<const CameraMatrixOverride> table = CameraMatrixOverrideTable(),
                           std::span<const std::string_view> withoutNumbers = CameraMatrixOverridesWithoutNumbers());
