#pragma once

#include <QKeySequence>
#include <QStyledItemDelegate>

/// The keys that choose a channel of the tone curve: Alt+2 to Alt+5.
inline QKeySequence ToneCurveChannelShortcut(int channel)
{
    return {int(Qt::ALT) | (Qt::Key_2 + channel)};
}

/// Shows each channel's shortcut at the right of its entry in a list.
class ChannelItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
