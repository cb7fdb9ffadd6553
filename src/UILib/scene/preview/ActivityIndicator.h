#pragma once

#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QTimer>

/// The spinner over a preview whose render takes long. Its position is its centre.
class ActivityIndicator : public QGraphicsPixmapItem {
public:
    explicit ActivityIndicator(QGraphicsItem* parent);

    /// A render has been asked for: unless it is stopped first, the spinner appears after a while. Each request starts
    /// the clock again, and the first look at it that finds a second passed since the latest shows the spinner.
    void Schedule();
    void Stop();

private:
    void Display();

    QElapsedTimer m_clock; ///< Since the latest request; invalid when stopped.
    QTimer m_step;
};
