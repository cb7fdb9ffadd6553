#pragma once

#include "FrameworkLib/export/ExportJob.h"

#include <stdexcept>

class DBManager;
class Importer;

/// Why a bulk run cannot start, in words for the user.
class BulkError : public std::runtime_error {
public:
    /// `badCommandLine`: the fields themselves cannot work, whatever the disk holds.
    explicit BulkError(const QString& reason, bool badCommandLine = false)
        : std::runtime_error(reason.toStdString()), m_badCommandLine(badCommandLine)
    {}
    bool IsBadCommandLine() const { return m_badCommandLine; }

private:
    bool m_badCommandLine;
};

/// Prepares a bulk run from "input:preset folder:output folder": imports the input into the library, leaving out the
/// output folder and all below it, makes the output folder, and gives one job for each library image with each preset,
/// image by image.
/// Each image starts from its own look and crop, as its sidecar or file holds them, and its presets apply one on top
/// of the other, in name order: a key that a preset lacks keeps the value that the one before gave it. Throws
/// `BulkError`.
ExportJobs PrepareBulkJobs(const QString& argument, Importer& importer, const DBManager& library);
