#include "UILib/widgets/theme/ApplicationStyle.h"

#include <QComboBox>
#include <QStyleFactory>
#include <QStyledItemDelegate>

ApplicationStyle::ApplicationStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

void ApplicationStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // A combo box's own delegate ignores the style sheet; one that a program set on purpose is left alone.
    if (auto* combo = qobject_cast<QComboBox*>(widget);
        combo && !qobject_cast<QStyledItemDelegate*>(combo->itemDelegate()) &&
        QString(combo->itemDelegate()->metaObject()->className()).startsWith("QCombo"))
        combo->setItemDelegate(new QStyledItemDelegate(combo));
}
