#pragma once

#include <QApplication>

#include <exception>
#include <memory>

class IHostAdapter;
class MainWindowBase;

/// Gives the process its identity, search paths and language, and carries exceptions safely past Qt's event loop.
/// Windows and services reach the main window and the host through it.
class BaseGraphicsApplication : public QApplication {
    Q_OBJECT

public:
    BaseGraphicsApplication(int& argc, char** argv);

    /// Runs the event loop and returns its exit code. An exception from any event handler ends it and is thrown here.
    int RunEventLoop();

    bool notify(QObject* receiver, QEvent* event) override;

    /// The flags of the main window's frame, which the window asks for by name as it is built.
    Q_INVOKABLE virtual Qt::WindowFlags MainWindowFlags() const { return Qt::Window; }

    /// A new main window: for kind -1 or 100 the look's, for any other the plain window of a filter.
    virtual std::shared_ptr<MainWindowBase> CreateMainWindow(QWidget* parent, int kind) = 0;

    /// Null while there is no main window.
    virtual QWidget* mainWindow() const { return nullptr; }
    virtual std::shared_ptr<MainWindowBase> mainWindowPtr() const { return {}; }

    /// The host of this run; null before the run has started.
    virtual IHostAdapter* hostAdapter() const = 0;

    /// A measure in pixels as widgets are to use it. It is used as it stands.
    static int ScaledSize(int pixels) { return pixels; }

private:
    void InstallTranslators();

    std::exception_ptr m_escaped;
};
