#pragma once

#include <QApplication>

#include <exception>

/// Gives the process its identity, search paths and language, and carries exceptions safely past Qt's event loop.
class BaseGraphicsApplication : public QApplication {
    Q_OBJECT

public:
    BaseGraphicsApplication(int& argc, char** argv);

    /// Runs the event loop and returns its exit code. An exception from any event handler ends it and is thrown here.
    int RunEventLoop();

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void InstallTranslators();

    std::exception_ptr m_escaped;
};
