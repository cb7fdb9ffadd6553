#pragma once

// Finding one's way around a whole window and its dialogs, as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSlider>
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

/// Carries out the layouts that wait for the event loop. Until then a widget that has just been filled, shown or
/// expanded has neither its size nor its place, and the screen shows it only once they are done: a click placed by the
/// old geometry lands on whatever is there by then. A layout that changes asks its parent's layout to follow with a
/// request of its own, so this goes on until a round carries out none.
inline void SettleLayouts()
{
    struct Requests : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    QCoreApplication::instance()->installEventFilter(&requests);
    constexpr int kMostRounds = 64;
    for (int round = 0; round < kMostRounds; ++round) {
        requests.seen = 0;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (requests.seen == 0)
            break;
    }
}

/// Clicks through the native window, so that the click goes to whatever is on top there, at the widget's place on
/// the screen.
inline void ClickAt(QWidget& widget, QPoint position)
{
    SettleLayouts();
    QTest::mouseClick(widget.window()->windowHandle(), Qt::LeftButton, {}, widget.mapTo(widget.window(), position));
}

/// The tick marks below a horizontal slider's groove and handle as the screen shows them: runs of marked columns.
inline int TickMarksBelow(QSlider& slider)
{
    const QImage image = slider.grab().toImage();
    const QRgb ground = image.pixel(0, image.height() - 1);
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool marked = false;
        for (int y = image.height() * 3 / 4; y < image.height(); ++y)
            marked |= image.pixel(x, y) != ground;
        runs += marked && !inRun;
        inRun = marked;
    }
    return runs;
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
