#pragma once

// "manifest.xml" in the user root: the index of the last run, so that a start opens no preset file.

#include "FrameworkLib/presets/PresetRoots.h"

#include <functional>
#include <optional>
#include <vector>

/// Nothing when the manifest is missing, damaged, of another language, or names a file that is no preset of the roots.
std::optional<std::vector<SettingEntry>> ReadManifest(const PresetRoots& roots);

/// When that fails the old manifest is removed, so that the next start scans.
void WriteManifest(const PresetRoots& roots, const std::vector<SettingEntry>& entries);

/// What the comparison of a manifest's entries with the folders found.
struct ManifestCheck {
    bool stale = false;          ///< A listed file is gone, or a factory file is new: the index must be rebuilt.
    bool lacksUserFiles = false; ///< User files that are not listed; they can simply be added.
};

/// The index as the check sees it. Both are asked at the moment of need, for the index may change meanwhile.
struct ManifestIndex {
    std::function<bool(const QString& key)> contains;
    std::function<std::vector<SettingEntry>()> entries;
};

/// Compares the index with the folders, without opening a file: first every file with the index, then every entry
/// with the files, so that a preset saved or deleted on the way makes nothing stale. For any thread.
ManifestCheck CheckManifest(const PresetRoots& roots, const ManifestIndex& index);

/// The same for an index that does not change.
ManifestCheck CheckManifest(const PresetRoots& roots, const std::vector<SettingEntry>& entries);

/// Removes the manifest, so that no start takes the index from it.
void RemoveManifest(const PresetRoots& roots);
