#pragma once

#include <QString>

#include <optional>
#include <vector>

/// A program that Velumine can be installed into.
struct HostModel {
    enum class Kind { ImageEditor, PhotoManager, CustomLocation };

    Kind kind = Kind::CustomLocation;
    QString hostName;
    QString plugInPath; ///< Absolute; empty for the photo manager.
    int displaySortOrder = 0;
    bool hostIsSelected = true;
};

/// The installed hosts that we support, newest image editor first, all selected.
std::vector<HostModel> DiscoverHosts();

/// The image editor that left this file, whatever its version; none when the file names no usable folder.
std::optional<HostModel> HostFromPathsFile(const QString& path);

/// The image editor's generation, from its name; 0 when the name gives none.
int ImageEditorVersion(const QString& hostName);

HostModel CustomHost(const QString& plugInPath);

/// Where the photo manager looks for external editors. It exists only when that program is installed.
QString LightRoomPresetDir();

/// The file that makes the photo manager offer `program` as an external editor of 16-bit ProPhoto TIFF files.
QByteArray ExternalEditorPreset(const QString& program);

/// A new UUID in upper case, without braces.
QString NewIdText();
