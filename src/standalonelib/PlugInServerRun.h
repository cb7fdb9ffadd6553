#pragma once

#include "standalonelib/WindowRun.h"

/// A run as the server of the image editor's plug-in: the plug-in asks for the window, as often as it likes, and hears
/// how it closed; the run ends when the plug-in says so, or its link breaks.
class PlugInServerRun : public WindowRun {
    Q_OBJECT

public:
    explicit PlugInServerRun(Parts parts);

    /// Waits for the plug-in to ask for the window.
    void Run() override;

protected:
    void Accepted(bool first) override;
    void Cancelled() override;
};
