#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <QGraphicsItem>

/// A control with a widget in a panel and an item that lies over the preview. The widget's parent owns both.
class InPreviewParameterControl : public ParameterControl, public QGraphicsItem {
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    using ParameterControl::ParameterControl;
};
