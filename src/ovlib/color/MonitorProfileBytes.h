#pragma once

#include "ovlib/image/PixelOrganization.h"

/// The ICC profile that the X11 desktop has set for a screen; null when there is none. Any thread may ask.
IccProfileBytes MonitorProfileBytes(int screenIndex);
