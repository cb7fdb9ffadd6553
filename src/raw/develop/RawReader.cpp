/*
 * Registers the same reader for both raw file types and keeps the pipeline switch in an atomic, so
 * any thread may ask for it.
 */
#include "raw/develop/RawReader.h"

#include "raw/develop/RawImageIO2.h"

namespace {

std::atomic<bool> rawPipelineEnabled = false;

} // namespace

void RegisterRawReader(const RawLibraryLookup& lookup)
{
    // Each factory keeps its own copy of the lookup.
    for (const FileType type : {FileType::CameraRaw, FileType::Dng})
        RegisterImageIO2(type, [lookup](const QString& path) { return std::make_shared<RawImageIO2>(path, lookup); });
}

void SetRawPipelineEnabled(bool enabled)
{
    rawPipelineEnabled = enabled;
}

bool IsRawPipelineEnabled()
{
    return rawPipelineEnabled;
}
