/*
 * Translates host errors into four-character codes, one way only: unlisted errors all share one
 * code.
 */
#include "layerrunner/AutomationError.h"

FourCC AutomationCodeOf(HostResult error)
{
    constexpr HostResult kInsufficientHost = -30900;
    constexpr HostResult kPlugInRefused = -30901;

    switch (error) {
    case HostError::General:
        return FourCC{"!Hlp"};
    case HostError::OutOfMemory:
        return AutomationCode::OutOfMemory;
    case HostError::UserCancelled:
        return FourCC{"STOP"};
    case kInsufficientHost:
        return FourCC{"!IMP"};
    case kPlugInRefused:
        return FourCC{"CANT"};
    default:
        // HostError::None would also land here and come out as an error, so pass only failures.
        return AutomationCode::BadParameter;
    }
}
