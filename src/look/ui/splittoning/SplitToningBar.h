#pragma once

#include <QImage>
#include <QWidget>

/// Shows the toned grey ramp, with room above it for the inks' handles.
class SplitToningBar : public QWidget {
    Q_OBJECT

public:
    explicit SplitToningBar(QWidget* parent = nullptr);

    const QImage& Gradient() const { return m_gradient; }
    void SetGradient(const QImage& row);

    /// Where the ramp is drawn.
    QRect Strip() const;

    /// The position, 0..100, that is nearest to a pixel column.
    int PositionAt(int x) const;

    /// Stands a child on the strip's upper edge.
    void Place(QWidget& handle, int position) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_gradient;
};
