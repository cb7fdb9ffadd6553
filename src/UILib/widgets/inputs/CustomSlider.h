#pragma once

#include <QSlider>

/// A slider whose handle jumps under the pointer. It takes neither the focus nor the wheel, and marks the middle of a
/// range that is symmetric about zero.
class CustomSlider : public QSlider {
    Q_OBJECT

public:
    explicit CustomSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    /// Comes before the handle jumps.
    void mouseWentDown();
    void mouseWasReleased();
    void doubleClicked();
    /// Follows every `mouseWasReleased`.
    void AddUndoStep();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int ValueAt(QPoint point) const;
};
