/*
 * Adapts the whole and decimal spin boxes of Qt through one template. Shift makes a single step
 * ten times as large, the wheel is left to the parent, and `editingFinished` is also emitted when
 * a key or mouse button that steps the value is released.
 */
#include "UILib/widgets/inputs/SpinBoxes.h"

#include "UILib/widgets/inputs/KeyForwarding.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <type_traits>

namespace {

constexpr int kShiftFactor = 10;

} // namespace

template <typename Base>
PanelSpinBox<Base>::PanelSpinBox(QWidget* parent) : Base(parent)
{
    this->setFocusPolicy(Qt::StrongFocus);
    ForwardWindowKeys(this, WindowKeys::UndoRedo, 1);
}

template <typename Base>
void PanelSpinBox<Base>::stepBy(int steps)
{
    const bool shifted = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // Larger steps pass unchanged, since `keyPressEvent` has already made Shift with an arrow a
    // step of 10, which would otherwise grow to 100.
    Base::stepBy(shifted && qAbs(steps) == 1 ? steps * kShiftFactor : steps);
}

template <typename Base>
void PanelSpinBox<Base>::keyPressEvent(QKeyEvent* event)
{
    const bool isArrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (isArrow && event->modifiers().testFlag(Qt::ShiftModifier))
        stepBy(event->key() == Qt::Key_Up ? kShiftFactor : -kShiftFactor);
    else
        Base::keyPressEvent(event);
}

template <typename Base>
void PanelSpinBox<Base>::keyReleaseEvent(QKeyEvent* event)
{
    Base::keyReleaseEvent(event);
    const int key = event->key();
    const bool steps = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    // A held key sends releases as it repeats; only the last one counts.
    if (steps && !event->isAutoRepeat())
        emit this->editingFinished();
}

template <typename Base>
void PanelSpinBox<Base>::mouseReleaseEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton))
        emit this->editingFinished();
    Base::mouseReleaseEvent(event);
}

template <typename Base>
void PanelSpinBox<Base>::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

// In a whole-number box with a range of 10 to 100, a typed 5 becomes 10, and so does an empty
// text, which reads as 0.
template <typename Base>
void PanelSpinBox<Base>::focusOutEvent(QFocusEvent* event)
{
    // A number outside the range becomes the nearest bound, where Qt would bring back the old value.
    if constexpr (std::is_same_v<Base, QSpinBox>)
        this->setValue(this->cleanText().toInt());
    this->lineEdit()->deselect();
    Base::focusOutEvent(event);
}

// The member bodies are visible only here, so a further base class needs its own line.
template class PanelSpinBox<QSpinBox>;
template class PanelSpinBox<QDoubleSpinBox>;
