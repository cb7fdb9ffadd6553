#pragma once

/// A tool that takes over the preview while it is open, as the crop tool does. It is known to the scene from its
/// construction to its destruction; there is at most one.
class IActiveTool {
public:
    IActiveTool() { s_instance = this; }
    virtual ~IActiveTool()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

    /// The tool, open or not; null when the window has none.
    static IActiveTool* Instance() { return s_instance; }

    /// The tool while it is open, else null.
    static IActiveTool* Open() { return s_instance && s_instance->IsActive() ? s_instance : nullptr; }

    virtual bool IsActive() const = 0;

    /// Another image has become current: start over on it.
    virtual void onStart() = 0;

    /// Another image is about to be selected alone: write the pending edit into the present one.
    virtual void sendNewValue() = 0;

    /// The preview is closing: close the tool's panel.
    virtual void collapseParentPanel() = 0;

private:
    static inline IActiveTool* s_instance = nullptr;
};
