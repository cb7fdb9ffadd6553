/*
 * Lets the base class paint the entry, then draws the row's shortcut over it, two pixels in from
 * the right edge; row 0 gets Alt+2.
 */
#include "look/ui/tonecurve/ChannelItemDelegate.h"

#include <QPainter>

void ChannelItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect.translated(-2, 0), Qt::AlignRight | Qt::AlignVCenter,
                      ToneCurveChannelShortcut(index.row()).toString(QKeySequence::NativeText));
    painter->restore();
}
