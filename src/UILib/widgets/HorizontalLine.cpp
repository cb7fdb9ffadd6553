/*
 * Builds sunken separator lines, bare or in a widget whose only extra room is 4 pixels below. Both
 * come without a parent, for the caller to place.
 */
#include "UILib/widgets/HorizontalLine.h"

#include <QFrame>
#include <QVBoxLayout>

QFrame* CreateLineFrame()
{
    auto* line = new QFrame;
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return line;
}

QWidget* CreateHorizontalLine()
{
    QFrame* line = CreateLineFrame();
    line->setObjectName("hrLine");

    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins({});
    layout->addWidget(line);
    layout->addSpacing(4);
    return widget;
}
