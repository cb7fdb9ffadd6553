#pragma once

// What an image editor hands to an automation plug-in.

#include "hostapi/Suites.h"

struct AutomationMessage {
    void* plugIn = nullptr;  ///< The host's name for this plug-in.
    void* globals = nullptr; ///< The plug-in's own; the host keeps it from one message to the next.
    BasicSuite* basicSuite = nullptr;
    PlayInfo playInfo = PlayInfo::Silent; ///< Of a "Do It" message.
};

/// Answers 0, or an error: mostly a four-character code.
using AutomationEntryPoint = std::int32_t(const char* caller, const char* selector, AutomationMessage* message);
