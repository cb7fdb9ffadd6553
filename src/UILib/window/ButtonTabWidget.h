#pragma once

#include <QTabWidget>

/// The tab widget of a tabbed control pane. It adds nothing to Qt's; style sheets select it by its class.
class ButtonTabWidget : public QTabWidget {
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;
};
