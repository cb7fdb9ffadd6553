/*
 * Keeps a combo box of fixed entries followed by the user's own ratios, which live in a
 * preference. Changes made by code go through Select or fillRatioList with signals blocked, so
 * EntryChosen tells only of a choice or a deletion. Positions of the special entries are constants
 * and must match the order in which fillRatioList adds them.
 */
#include "UILib/crop/AspectRatioBox.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/crop/AspectRatioDialog.h"

#include <cmath>

namespace {

/// Newest first. Each begins with a blank, which tells it from a built-in entry.
constexpr Preference<QStringList> kCustomRatios{"FilterDialog/custom ratios"};
constexpr int kMostCustomRatios = 6;

constexpr int kFreeIndex = 0;
constexpr int kWholeImageIndex = 2;
// Separators count as items: free is 0, a separator 1, the original 2, five ratios 3 to 7, and
// this 8.
constexpr int kCustomIndex = 8;

std::optional<double> ParseRatio(const QString& entry)
{
    const QStringList sides = entry.split('x');
    const double ratio = sides.size() == 2 ? std::abs(sides[0].toDouble() / sides[1].toDouble()) : 0;
    return std::isnormal(ratio) ? std::optional(ratio) : std::nullopt;
}

} // namespace

AspectRatioBox::AspectRatioBox(QWidget* parent) : ComboNoWheel(parent)
{
    setToolTip(tr("Select an aspect ratio"));
    setStyleSheet(" QComboBox QAbstractItemView {background:#414141;color:#d8d8d8;padding-left: 2;}");
    setMaxVisibleItems(20);
    fillRatioList();
    m_lastRatio = itemText(kFreeIndex);
    connect(this, &ComboBox::sanitizedCurrentIndexChanged, this, &AspectRatioBox::OnIndexChanged);
}

void AspectRatioBox::fillRatioList()
{
    const QSignalBlocker blocker(this);
    clear();
    addItem(tr("Free"));
    insertSeparator(count());
    addItems({tr("Original"), "1x1", "2x3", "4x3", "5x7", "8x10", tr("Custom...")});
    if (const QStringList custom = kCustomRatios.Get(); !custom.isEmpty()) {
        insertSeparator(count());
        addItems(custom);
    }
}

void AspectRatioBox::ShowEntry(const QString& entry, bool isCropped)
{
    Select(entry.isEmpty() ? itemText(isCropped ? kFreeIndex : kWholeImageIndex) : entry);
}

bool AspectRatioBox::ShowsWholeImage() const
{
    return currentIndex() == kWholeImageIndex;
}

void AspectRatioBox::Select(const QString& entry)
{
    const QSignalBlocker blocker(this);
    const int index = findText(entry);
    // The "Custom..." entry opens a dialog and is no ratio itself, so it is never left selected
    // here.
    setCurrentIndex(index < 0 || index == kCustomIndex ? kFreeIndex : index);
    if (ParseRatio(currentText()))
        m_lastRatio = currentText();
}

std::optional<double> AspectRatioBox::RatioFor(QSize image) const
{
    return ShowsWholeImage() ? double(image.width()) / image.height() : ParseRatio(currentText());
}

void AspectRatioBox::OnIndexChanged()
{
    // Select also runs for an ordinary entry, to remember it in m_lastRatio.
    Select(currentIndex() == kCustomIndex ? AskForCustomRatio() : currentText());
    emit EntryChosen();
}

QString AspectRatioBox::AskForCustomRatio()
{
    AspectRatioDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.Ratio().isEmpty())
        return m_lastRatio;

    const QString entry = ' ' + dialog.Ratio();
    // A seventh ratio pushes out the oldest; one already stored keeps its place.
    if (const QStringList custom = kCustomRatios.Get(); !custom.contains(entry))
        kCustomRatios.Set((QStringList{entry} + custom).mid(0, kMostCustomRatios));
    // Refilling falls back to the free entry, so the caller has to select the new one.
    fillRatioList();
    return entry;
}

void AspectRatioBox::deleteRatio()
{
    QStringList custom = kCustomRatios.Get();
    // Built-in entries lack the leading blank and so are not found here.
    if (custom.removeAll(currentText()) == 0)
        return;
    kCustomRatios.Set(custom);
    fillRatioList();
    emit EntryChosen();
}
