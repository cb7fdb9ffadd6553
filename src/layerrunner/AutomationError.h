#pragma once

#include "hostapi/HostTypes.h"
#include "ovlib/system/FourCC.h"

/// Errors as an automation plug-in reports them.
namespace AutomationCode {
inline constexpr FourCC UnknownMessage{"!MSG"};
inline constexpr FourCC OutOfMemory{"!MEM"};
inline constexpr FourCC BadParameter{"PARM"};
inline constexpr FourCC Unexpected{"fbar"};
} // namespace AutomationCode

/// Thrown when one of the host's procedures fails.
struct HostCallFailure {
    HostResult result;
};

/// Thrown with a four-character code: a suite that the host lacks or refuses, or the entry point's own '!MEM' and
/// 'PARM'.
struct SuiteFailure {
    std::uint32_t code;
};

inline void ThrowIfFailed(HostResult result)
{
    if (result != HostError::None)
        throw HostCallFailure{result};
}

/// The code under which a 16-bit error leaves the plug-in's entry point.
FourCC AutomationCodeOf(HostResult error);
