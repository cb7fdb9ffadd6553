#pragma once

#include <QWidget>

/// An axis of the curve canvas: a ramp from black to white. A click turns every bar and every canvas by a half turn.
class CanvasBar : public QWidget {
    Q_OBJECT

public:
    /// Also puts the common orientation back to normal.
    explicit CanvasBar(QWidget* parent = nullptr);

    /// Normally black is at the left and at the bottom.
    static bool IsFlipped();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
