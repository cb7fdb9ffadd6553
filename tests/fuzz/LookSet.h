#pragma once

#include "FrameworkLib/params/SettingHeader.h"
#include "support/BusyLook.h"

/// A look in which most operations have work to do, named, with values of every kind.
inline MediaParams FuzzLookSet()
{
    MediaParams set = BusyLook();
    SetSettingHeader(set, {"Warm", "Color", "A warm film"});
    return set;
}
