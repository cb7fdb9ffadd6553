#pragma once

#include "raw/color/LookAdjustments.h"
#include "raw/color/RawMatrix.h"

#include <span>
#include <string_view>

/// The corrections for one camera or family. A rule changes only what it names.
struct CameraRule {
    struct Pair {
        int x = 0;
        int y = 0;
    };

    /// For cameras that record 14 or 12 bits: the 14-bit levels, of which a 12-bit file has a quarter.
    struct FourteenBitLevels {
        float black;
        float white;
    };

    std::string_view names; ///< Parts of the camera key, separated by '|'.
    std::optional<float> exposure{};
    std::optional<float> black{};
    std::optional<float> white{};
    std::optional<FourteenBitLevels> blackByDepth{};
    std::optional<CameraValues> neutral{};
    std::optional<CameraValues> analogBalance{};
    std::optional<LookAdjustments> look{};
    Pair addMargins{};
    std::optional<Pair> margins{};
    std::optional<Pair> crop{};    ///< Photosites taken off the uncorrected output's width and height.
    std::optional<Pair> trimRaw{}; ///< The output is the whole sensor less this much on each side.
    std::optional<int> noiseThreshold{};
    std::optional<bool> smoothing{};
    std::optional<bool> matchColour{};
    bool threeColours = false; ///< The sensor is red, green and blue, whatever the file says.
    bool atStartOnly = false;  ///< The key must begin with the name.
};

/// The groups apply one after another; within a group only the first rule that matches does.
std::span<const std::span<const CameraRule>> CameraRuleGroups();
