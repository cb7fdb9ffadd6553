#pragma once

#include <QSlider>

class QPainter;
class QStyleOptionSlider;

/// Draws the tick marks of a horizontal slider, laid out by its style `option`, at every `tickInterval` from its
/// minimum, above or below the groove as its tick position says. The application's style sheet leaves Qt's own marks
/// out once it styles the groove.
void DrawTickMarks(const QSlider& slider, const QStyleOptionSlider& option, QPainter& painter);

/// The height that a horizontal slider needs beyond its groove and handle for marks on one side.
int TickMarksHeight();

/// A plain slider that draws its own tick marks. Horizontal, with the marks below the groove.
class TickedSlider : public QSlider {
    Q_OBJECT

public:
    explicit TickedSlider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
