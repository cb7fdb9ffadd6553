/*
 * Filters the key events of a widget so that chosen keys reach the window around it. The
 * `ShortcutOverride` is swallowed unclaimed, which lets a shortcut fire; if none does, the
 * `KeyPress` that follows is copied to an ancestor and kept from the widget.
 */
#include "UILib/widgets/inputs/KeyForwarding.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <string_view>

namespace {

// The bound keeps the cast from cutting a special key down to a character: F1 is 0x01000030 and
// would pass for "0". Letters are listed as capitals, as Qt numbers them.
bool IsOneOf(int key, std::string_view characters)
{
    return key < 0x80 && characters.find(static_cast<char>(key)) != std::string_view::npos;
}

bool BelongsToWindow(const QKeyEvent& event, WindowKeys keys)
{
    const bool undoOrRedo = event.modifiers().testFlag(Qt::ControlModifier) && IsOneOf(event.key(), "YZ");
    switch (keys) {
    case WindowKeys::UndoRedo:
        return undoOrRedo;
    case WindowKeys::NumberBox:
        return undoOrRedo || IsOneOf(event.key(), " Z[\\]");
    case WindowKeys::ChoiceList:
        return IsOneOf(event.key(), "0123456789BEMO[]");
    }
    return false;
}

class KeyForwarder : public QObject {
public:
    KeyForwarder(QWidget* widget, WindowKeys keys, int generations)
        : QObject(widget), m_keys(keys), m_generations(generations)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto& key = static_cast<QKeyEvent&>(*event);
        if (key.isAutoRepeat() || !BelongsToWindow(key, m_keys))
            return false;

        // A line edit would claim the key here, and the window's shortcut would never fire.
        if (event->type() == QEvent::ShortcutOverride) {
            event->ignore();
            return true;
        }

        QObject* ancestor = watched;
        // Stops early at an object without a parent, so a count that is too large ends at the
        // topmost one.
        for (int i = 0; i < m_generations && ancestor->parent(); ++i)
            ancestor = ancestor->parent();
        if (ancestor != watched) {
            QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
            QCoreApplication::sendEvent(ancestor, &copy);
        }
        event->accept();
        return true;
    }

private:
    WindowKeys m_keys;
    int m_generations;
};

} // namespace

void ForwardWindowKeys(QWidget* widget, WindowKeys keys, int generations)
{
    // The widget owns the filter. A second call adds another instead of replacing the first.
    widget->installEventFilter(new KeyForwarder(widget, keys, generations));
}
