#include "standalonelib/OffscreenFonts.h"

#include <fontconfig/fontconfig.h>

void SwapInEmptyFontConfiguration()
{
    FcConfig* empty = FcConfigCreate();
    if (!empty)
        return;
    // The current configuration holds a reference of its own.
    FcConfigSetCurrent(empty);
    FcConfigDestroy(empty);
}
