#pragma once

// Finding one's way around a whole window and its dialogs, as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

/// Null when the widget has no button with that text.
inline QAbstractButton* ButtonCalled(const QWidget& parent, const QString& text)
{
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>()) {
        if (button->text().remove('&') == text)
            return button;
    }
    return nullptr;
}

/// Clicks through the native window, so that the click goes to whatever is on top there.
inline void ClickAt(QWidget& widget, QPoint position)
{
    QTest::mouseClick(widget.window()->windowHandle(), Qt::LeftButton, {}, widget.mapTo(widget.window(), position));
}

inline void ClickButton(const QWidget& parent, const QString& text)
{
    QAbstractButton* button = ButtonCalled(parent, text);
    if (!button)
        qFatal("There is no button \"%s\"", qPrintable(text));
    ClickAt(*button, {8, button->height() / 2});
}

/// While it lives, answers each message box with the next of the given buttons.
class MessageAnswers {
public:
    MessageAnswers(std::initializer_list<QString> buttons) : m_buttons(buttons)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                const QString button = m_buttons.value(texts.size() - 1);
                if (const QAbstractButton* answer = ButtonCalled(*box, button))
                    buttonSheets << answer->styleSheet();
                ClickButton(*box, button);
            }
        });
        m_timer.start(5);
    }

    QStringList texts;
    QStringList buttonSheets; ///< The style sheet of each button clicked.

private:
    QStringList m_buttons;
    QTimer m_timer;
};
