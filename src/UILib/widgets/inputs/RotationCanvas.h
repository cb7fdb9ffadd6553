#pragma once

#include <QWidget>

enum class DialShape { Round, Quarter };

/// A dial that is turned by dragging. Angles are whole degrees, counter-clockwise from the right.
class RotationCanvas : public QWidget {
    Q_OBJECT

public:
    explicit RotationCanvas(DialShape shape, QWidget* parent = nullptr);

    void SetAngle(int degrees);

signals:
    /// The pointer's direction, 0..359 whatever the shape. The owner answers with `SetAngle`.
    void newRotation(int degrees);
    /// The drag has ended.
    void sendUndoStep();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateFromPointer(QPoint position);

    DialShape m_shape;
    int m_angle = 0;
    bool m_dragging = false;
};
