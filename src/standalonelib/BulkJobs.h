#pragma once

#include "FrameworkLib/export/ExportJob.h"

#include <stdexcept>

class Importer;

/// Why a bulk run cannot start, in words for the user.
class BulkError : public std::runtime_error {
public:
    explicit BulkError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

/// Prepares a bulk run from "input:preset folder:output folder": imports the input, makes the output folder, and gives
/// one job for each library image with each preset, image by image. Throws `BulkError`.
ExportJobs PrepareBulkJobs(const QString& specification, Importer& importer);
