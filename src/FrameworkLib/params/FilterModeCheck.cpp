/*
 * Looks the mode up through the global facade's filter, where an empty name marks an unknown code.
 */
#include "FrameworkLib/params/FilterModeCheck.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/params/MediaParams.h"

bool HasKnownFilterMode(const MediaParams& set)
{
    return !TheGeneralFilter || !TheGeneralFilter->filter->ModeName(GetParamCode(set, Key::FilterMode)).isEmpty();
}
