#pragma once

// The one table that decides which files the application opens.

#include <QString>
#include <QStringList>

#include <span>

enum class FileType { Unknown = 0, CameraRaw = 1, Dng = 2, Jpeg = 3, Tiff = 4, Png = 5, HostImage = 6 };

/// The path that stands for the image which the image editor handed over.
inline constexpr char kHostImagePath[] = "::PHOTOSHOP_SINGLE_IMAGE::";

struct SupportedExtension {
    const char* extension; ///< Without the dot.
    FileType type;
};

/// Every extension that can be opened, in the order in which dialogs list them.
std::span<const SupportedExtension> SupportedInputExtensions();

/// The extensions alone.
QStringList GetSupportedExtensions();

/// "*.jpg" and so on, as name filters for a folder listing.
QStringList WildcardPatterns();

/// The file dialogs' filter: "Images ( *.jpg ... *.dng)".
QString ImageFileDialogFilter();

/// Classifies a path by its suffix, in any letter case.
FileType FileTypeOfPath(const QString& path);

/// Whether files of this type need raw development.
constexpr bool IsRawFileType(FileType type)
{
    return type == FileType::CameraRaw || type == FileType::Dng;
}
