/*
 * Turns a position picked on the screen into a parameter text of two numbers. The picked point
 * goes through the caller's mapper, while the default skips it and is reported as the middle, 0.5
 * in both directions.
 */
#include "look/ui/controls/VignetteCenterControl.h"

#include "look/ui/controls/CenterPickButton.h"

#include <QBoxLayout>
#include <QLabel>

VignetteCenterControl::VignetteCenterControl(FourCC key, PointMapper mapToImage, const QString& label,
                                             const QString& toolTip, int labelWidth)
    : SingleKeyControl(key)
{
    auto* caption = new QLabel(label);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setToolTip(toolTip);
    if (labelWidth != 0)
        caption->setFixedWidth(labelWidth);
    auto* button = new CenterPickButton;
    button->setToolTip(toolTip);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(Qt::AlignHCenter);
    row->addWidget(caption);
    row->addWidget(button);

    connect(button, &CenterPickButton::positionSelected, this,
            [this, map = std::move(mapToImage)](QPoint position, bool final) { ReportPoint(map(position), final); });
    connect(button, &CenterPickButton::resetToDefaultPosition, this, [this](bool final) {
        ReportPoint({0.5, 0.5}, final);
    });
}

// Provisional points change the value without an undo step, so a whole pick can be undone at once.
void VignetteCenterControl::ReportPoint(QPointF point, bool final)
{
    // The numbers get a decimal point in every locale and up to six significant digits, so a third
    // becomes 0.333333.
    Report(QString("%1 %2").arg(point.x()).arg(point.y()));
    if (final)
        emit AddUndoStep();
}
