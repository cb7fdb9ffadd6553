#pragma once

#include <QString>

#include <memory>

class MainWindowBase;

/// What a run mode may ask of the application that runs it, which keeps the exit codes.
class RunControl {
public:
    /// How a run ends by itself.
    enum class End { Succeeded, Failed, InvalidCommandLine };

    /// Records the session and ends the run; only the first call counts.
    virtual void Quit(End end) = 0;
    /// Tells the user why, counts the session as cancelled, and ends the run as failed.
    virtual void Fail(const QString& message) = 0;
    /// Whether the run is ending.
    virtual bool IsQuitting() const = 0;

protected:
    ~RunControl() = default;
};

/// One way of running the program, as its command line asks: in bulk without a window, in the standalone window, as a
/// photo manager's external editor, or as the server of the image editor's plug-in.
class RunMode {
public:
    virtual ~RunMode() = default;

    /// Starts the run, which ends through the application's `RunControl`.
    virtual void Run() = 0;

    /// Null while the mode shows no window.
    virtual std::shared_ptr<MainWindowBase> Window() const { return nullptr; }
};
