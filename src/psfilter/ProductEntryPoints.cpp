/*
 * Exports the unmangled symbol that the host calls, and passes each call on to
 * FilterHandleSelector.
 */
#include "psfilterlib/PhotoshopSelectorHandler.h"

extern "C" [[gnu::visibility("default")]] FilterEntryPoint VelumineEntryPoint;

void VelumineEntryPoint(FilterSelector selector, FilterRecord* record, std::intptr_t* /*data*/, HostResult* result)
{
    FilterHandleSelector(selector, record, result);
}
