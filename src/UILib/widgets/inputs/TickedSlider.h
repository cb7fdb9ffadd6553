#pragma once

#include <QSlider>

/// A plain slider that draws its own tick marks, which the application's style sheet would otherwise leave out once it
/// styles the groove. Horizontal, with the marks below the groove.
class TickedSlider : public QSlider {
    Q_OBJECT

public:
    explicit TickedSlider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
