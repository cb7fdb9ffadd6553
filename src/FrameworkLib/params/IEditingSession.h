#pragma once

#include "FrameworkLib/params/MediaParams.h"

/// The main window, as the layers below it see it. There is at most one, and none in a run without a window; the layers
/// reach it through the link that they are handed (`EditingSessionLink`). For the GUI thread only.
class IEditingSession {
public:
    virtual ~IEditingSession() = default;

    /// The parameter set that the controls show and edit.
    virtual MediaParams CurrentParameters() const = 0;
};
