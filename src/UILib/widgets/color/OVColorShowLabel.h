#pragma once

#include <QFrame>

#include <optional>

/// The new colour above the starting one. Colours can be dragged out of it and dropped onto it.
class OVColorShowLabel : public QFrame {
    Q_OBJECT

public:
    explicit OVColorShowLabel(const QColor& startingColor, QWidget* parent = nullptr);

    void SetNewColor(const QColor& color);

signals:
    void colorDropped(const QColor& color);
    /// The starting colour was clicked.
    void colorReverted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QRect LowerHalf() const;

    QColor m_newColor;
    QColor m_startingColor;
    std::optional<QPoint> m_pressPosition;
};
