#pragma once

#include "FrameworkLib/params/MediaParams.h"

/// The main window, as the layers below it see it. There is at most one, and none in a run without a window. For the
/// GUI thread only.
class IEditingSession {
public:
    /// Stops being the current session.
    virtual ~IEditingSession();

    /// The parameter set that the controls show and edit.
    virtual MediaParams CurrentParameters() const = 0;

    /// Null while there is none.
    static IEditingSession* Current();

    /// Makes `session`, which the caller keeps owning, the current one.
    static void SetCurrent(IEditingSession* session);
};
