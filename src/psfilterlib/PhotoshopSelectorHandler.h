#pragma once

#include "hostapi/FilterRecord.h"

/// Performs one step of a filter run. No exception leaves it; `result` is left alone for a step that we do not know.
void FilterHandleSelector(FilterSelector selector, FilterRecord* record, HostResult* result) noexcept;
