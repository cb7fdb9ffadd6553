#pragma once

#include <QObject>

class QKeyEvent;

/// Watches every event of the application for as long as it lives. It turns plain keys, wherever the focus is, into
/// the main window's commands; keeps the wheel from changing buttons and lists; and holds back tool tips.
class KeyCommands : public QObject {
    Q_OBJECT

public:
    KeyCommands();

    /// After the preferences have changed.
    void ReadToolTipPreference();

    bool IsOriginalKeyHeld() const { return m_originalKeyHeld; }

    bool eventFilter(QObject* receiver, QEvent* event) override;

signals:
    void OriginalKeyChanged(bool held);
    void NextImage();
    void PreviousImage();
    void NextPreset();
    void PreviousPreset();
    void ToggleZoom();
    void Undo();
    void Confirm();
    /// The desktop wants the application to end. It is for the window to decide.
    void QuitRequested();

private:
    bool OnKeyPress(QObject& receiver, const QKeyEvent& event);
    bool OnKeyRelease(const QKeyEvent& event);
    bool RunCommand(const QKeyEvent& event);
    void SetOriginalKeyHeld(bool held);

    bool m_toolTipsEnabled = true;
    bool m_originalKeyHeld = false;
    /// Ran a command and is still down, and no widget has had a press of it: nor does it get the release.
    int m_commandKey = 0;
};
