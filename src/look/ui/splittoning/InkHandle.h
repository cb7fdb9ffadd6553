#pragma once

#include <QPixmap>
#include <QWidget>

/// The marker of one ink, in the ink's colour, which the user drags along its parent.
class InkHandle : public QWidget {
    Q_OBJECT

public:
    explicit InkHandle(QWidget* parent);

    void SetColor(const QColor& color);
    void SetSelected(bool selected);

signals:
    void pressed();
    /// `x` is the pointer's, in the parent.
    void dragged(int x);
    void released();

protected:
    void mousePressEvent(QMouseEvent*) override { emit pressed(); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent*) override { emit released(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color = Qt::black;
    QPixmap m_outline;
    QPixmap m_mask;
};
