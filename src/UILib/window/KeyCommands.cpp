#include "UILib/window/KeyCommands.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/presets/browser/SettingsView.h"
#include "UILib/widgets/inputs/SliderEditBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

template <typename... Types>
bool IsAnyOf(QObject* object)
{
    return (qobject_cast<Types*>(object) || ...);
}

bool IsOriginalKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Space || event.key() == Qt::Key_Backslash;
}

bool IsHeldKeyKeptFromWidgets(const QKeyEvent& event)
{
    return IsOriginalKey(event) || event.key() == Qt::Key_Comma || event.key() == Qt::Key_Period;
}

/// A slider's number box has no use for most keys, so it does not count.
bool IsTypingText()
{
    QWidget* focus = QApplication::focusWidget();
    const auto* combo = qobject_cast<QComboBox*>(focus);
    return (IsAnyOf<QLineEdit, QTextEdit>(focus) && !IsAnyOf<SliderEditBox>(focus)) || (combo && combo->isEditable());
}

bool AreKeysNeededElsewhere()
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() || IsTypingText();
}

} // namespace

KeyCommands::KeyCommands()
{
    ReadToolTipPreference();
    qApp->installEventFilter(this);

    QGuiApplication::setFallbackSessionManagementEnabled(false);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &KeyCommands::QuitRequested);
}

void KeyCommands::ReadToolTipPreference()
{
    m_toolTipsEnabled = Pref::TooltipsEnabled.Get();
}

bool KeyCommands::eventFilter(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    // A key comes by twice: for the native window, then for the widget.
    case QEvent::KeyPress:
        return receiver->isWidgetType() && OnKeyPress(*receiver, static_cast<QKeyEvent&>(*event));
    case QEvent::KeyRelease:
        return receiver->isWidgetType() && OnKeyRelease(static_cast<QKeyEvent&>(*event));
    case QEvent::ApplicationDeactivate:
        SetOriginalKeyHeld(false); // The release will go to another program.
        return false;
    case QEvent::Wheel:
        if (!IsAnyOf<QComboBox, QCheckBox, QToolButton, QPushButton>(receiver))
            return false;
        event->ignore(); // On to the parents, one of which may scroll.
        return true;
    case QEvent::Quit:
        event->ignore();
        QMetaObject::invokeMethod(this, &KeyCommands::QuitRequested, Qt::QueuedConnection);
        return true;
    case QEvent::ToolTip:
        return !m_toolTipsEnabled;
    default:
        return false;
    }
}

bool KeyCommands::OnKeyPress(QObject& receiver, const QKeyEvent& event)
{
    // Held down, the keys that show the original or step through the presets would flicker the view or race through
    // the list. Other keys repeat for the focused widget, as a slider steps on while an arrow is held.
    if (event.isAutoRepeat()) {
        if (event.key() == m_commandKey)
            m_commandKey = 0;
        return IsHeldKeyKeptFromWidgets(event) && !IsAnyOf<QLineEdit, QTextEdit>(&receiver);
    }
    if (AreKeysNeededElsewhere())
        return false;
    if (IsOriginalKey(event)) {
        SetOriginalKeyHeld(true);
        return true;
    }
    m_commandKey = RunCommand(event) ? event.key() : 0;
    return m_commandKey != 0;
}

bool KeyCommands::OnKeyRelease(const QKeyEvent& event)
{
    // A focused slider would take the release of an arrow that only changed the image for the end of an edit of its
    // own, and leave a step in the history that undoes nothing.
    if (event.key() == m_commandKey) {
        if (!event.isAutoRepeat())
            m_commandKey = 0;
        return true;
    }
    if (!IsOriginalKey(event))
        return false;
    if (!event.isAutoRepeat())
        SetOriginalKeyHeld(false);
    return !AreKeysNeededElsewhere();
}

bool KeyCommands::RunCommand(const QKeyEvent& event)
{
    QWidget* focus = QApplication::focusWidget();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;

    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (modifiers || IsAnyOf<SliderEditBox, SettingsView>(focus))
            return false;
        event.key() == Qt::Key_Left ? emit PreviousImage() : emit NextImage();
        return true;
    case Qt::Key_Comma:
    case Qt::Key_Period:
        if (IsAnyOf<QLineEdit, QComboBox, QAbstractSpinBox>(focus))
            return false;
        event.key() == Qt::Key_Comma ? emit PreviousPreset() : emit NextPreset();
        return true;
    case Qt::Key_Z:
        if (modifiers && modifiers != Qt::ControlModifier)
            return false;
        modifiers ? emit Undo() : emit ToggleZoom();
        return true;
    case Qt::Key_H:
        // Kept from the widgets, which would search or step by it; the menu's Ctrl+D goes by its shortcut.
        return !modifiers;
    case Qt::Key_D:
        return modifiers == Qt::ControlModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A number that is being typed is taken first.
        if (IsAnyOf<SliderEditBox, QAbstractSpinBox>(focus))
            focus->clearFocus();
        emit Confirm();
        return true;
    default:
        return false;
    }
}

void KeyCommands::SetOriginalKeyHeld(bool held)
{
    if (std::exchange(m_originalKeyHeld, held) != held)
        emit OriginalKeyChanged(held);
}
