/*
 * Narrows what can be typed or pasted into a zoom box to digits and one decimal point, and turns a
 * committed percentage into a zoom factor. Typed, pasted and edited text ends in KeepPercentSign,
 * which restores the closing "%". Commit parses the text, puts the factor into the box's list,
 * shows it and only then emits the signal. An invalid entry or Escape goes back to m_shown, which
 * newZoomValue sets.
 */
#include "UILib/scene/ZoomLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestPercent = 1;
constexpr double kHighestPercent = 3200;
constexpr double kLowestFactor = 0.01;
constexpr double kHighestFactor = 32;

/// Factors this close are one zoom.
constexpr double kSameFactor = 1e-9;

/// The keys that edit, move, commit or cancel without typing.
bool IsPassedThrough(int key)
{
    static constexpr int kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,
                                    Qt::Key_Down,      Qt::Key_Enter,  Qt::Key_Return, Qt::Key_Escape};
    return std::ranges::find(kKeys, key) != std::end(kKeys);
}

bool IsUndoOrRedo(const QKeyEvent& event)
{
    // The modifiers must be Ctrl alone: Ctrl+Shift+Z does not match, and keyPressEvent then drops
    // it.
    return (event.key() == Qt::Key_Z || event.key() == Qt::Key_Y) && event.modifiers() == Qt::ControlModifier;
}

} // namespace

ZoomLineEdit::ZoomLineEdit(QComboBox* box) : QLineEdit(box), m_box(box)
{
    box->setLineEdit(this);
    // The box would add whatever is typed, or complete it from its list as it is typed.
    box->setInsertPolicy(QComboBox::NoInsert);
    // Comes after setLineEdit, because a box without a line edit refuses a completer.
    box->setCompleter(nullptr);
}

std::optional<double> ZoomLineEdit::FactorOf(const QString& text)
{
    QString number = text.trimmed();
    if (number.endsWith('%'))
        number.chop(1);
    bool ok = false;
    const double percent = number.toDouble(&ok);
    if (!ok || !(percent >= kLowestPercent && percent <= kHighestPercent))
        return std::nullopt;
    return std::clamp(percent / 100, kLowestFactor, kHighestFactor);
}

QString ZoomLineEdit::TextOf(double factor)
{
    // One decimal is kept, so 1/3 shows as "33.3%". For 0.5 the text is "50.0%", from which the
    // two characters at index 2 go, leaving "50%".
    QString text = QString("%1%").arg(factor * 100, 0, 'f', 1);
    if (text.endsWith(".0%"))
        text.remove(text.size() - 3, 2);
    return text;
}

void ZoomLineEdit::setText(const QString& text)
{
    QLineEdit::setText(text.endsWith('%') ? text : text + '%');
}

void ZoomLineEdit::paste()
{
    InsertFiltered(QApplication::clipboard()->text());
}

void ZoomLineEdit::newZoomValue(double factor)
{
    m_shown = factor;
    setText(TextOf(factor));
}

void ZoomLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsUndoOrRedo(*event)) {
        if (QWidget* holder = m_box->parentWidget()) {
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QCoreApplication::sendEvent(holder, &copy);
        }
        return;
    }
    // Tested before the modifiers below, which would drop Ctrl+V.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Taken here: the box would hand an ignored Return back to its line edit.
        Commit();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        newZoomValue(m_shown);

    if (IsPassedThrough(event->key()))
        QLineEdit::keyPressEvent(event);
    else if (!(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        InsertFiltered(event->text());
    KeepPercentSign();
}

// "150%" commits as 1.5; "5000%" is out of range, so the last zoom comes back and nothing is
// emitted.
void ZoomLineEdit::Commit()
{
    const std::optional<double> factor = FactorOf(text());
    if (!factor) {
        newZoomValue(m_shown);
        return;
    }
    ListFactor(*factor);
    newZoomValue(*factor);
    emit NewZoomLevelTypedIn(*factor);
}

void ZoomLineEdit::InsertFiltered(const QString& typed)
{
    // One decimal point in all, counting the one already there unless it is about to be replaced.
    bool hasPoint = QString(text()).remove(selectionStart(), selectedText().size()).contains('.');
    QString accepted;
    for (const QChar c : typed) {
        if (c >= '0' && c <= '9') {
            accepted += c;
        } else if (c == '.' && !hasPoint) {
            accepted += c;
            hasPoint = true;
        }
    }
    // insert() replaces the selection, so a rejected letter must not reach it: even an empty
    // insertion would delete what is selected.
    if (!accepted.isEmpty())
        insert(accepted);
    KeepPercentSign();
}

void ZoomLineEdit::KeepPercentSign()
{
    QString number = text();
    number.remove('%');
    const int end = int(number.size());
    // setText puts the cursor at the end, so its place is read first. Typing 5 over a fully
    // selected "100%" leaves "5", which becomes "5%" with the cursor still at 1, before the sign.
    if (text() != number + '%') {
        const int cursor = std::min(cursorPosition(), end);
        QLineEdit::setText(number + '%');
        setCursorPosition(cursor);
    } else if (!hasSelectedText() && cursorPosition() > end) {
        setCursorPosition(end);
    }
}

// Relies on the item data rising through the list: with 0.5 and 1 listed, 0.75 goes in at index 1.
// An item without a number counts as 0 and is passed over.
void ZoomLineEdit::ListFactor(double factor)
{
    int index = 0;
    while (index < m_box->count() && m_box->itemData(index).toDouble() < factor - kSameFactor)
        ++index;
    const bool isListed = index < m_box->count() && std::abs(m_box->itemData(index).toDouble() - factor) <= kSameFactor;

    // The list follows; the picture's zoom is the caller's, through the signal.
    const QSignalBlocker quiet(m_box);
    if (!isListed)
        m_box->insertItem(index, TextOf(factor), factor);
    m_box->setCurrentIndex(index);
}
