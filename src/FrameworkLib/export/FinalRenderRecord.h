#pragma once

#include "FrameworkLib/export/ExportJob.h"

#include <chrono>

class Analytics;

/// What the usage report wants to know of a written image.
struct FinalRenderFacts {
    QSize size;
    int bytesPerChannel = 0;
    std::chrono::milliseconds timeTaken{};
};

/// Adds one image's entries to the section "FinalRender". Nothing that the user named gets into them.
void RecordFinalRender(Analytics& recorder, const ExportJob& job, const FinalRenderFacts& facts);
