#pragma once

#include "UILib/scene/docks/Slide.h"

#include <QElapsedTimer>
#include <QRect>
#include <QTimer>

class AutoHideButton;
class QGraphicsItem;
class QWidget;
class ResizeGrip;

/// The frame of the browser while it is a film strip: the grip above the cells that sets their height, and the bar
/// below them that pins the strip or lets it hide until the pointer comes. Both choices are kept between runs.
class FilmStrip : public QObject {
    Q_OBJECT

public:
    FilmStrip(QGraphicsItem& browser, QWidget& view);

    /// The edge of a cell, held between the default and half the view's height.
    int CellSize() const;
    /// A height held within those limits.
    int Clamped(int height) const;

    /// What the strip takes from the bottom of the view, with a scroll bar of the given height.
    int Extent(int scrollBarHeight) const;

    bool IsResizing() const;
    /// Whether the pointer is being watched, to let an unpinned strip slide away once it has gone. Only tests call it.
    bool IsWatchingPointer() const;

    /// Puts the grip and the bar at the top and the bottom of `area`, in the view.
    void Show(const QRect& area);
    void Hide();

signals:
    void ExtentChanged();
    void ResizeStarted(QPointF scenePosition);

private:
    void toggleDock();
    void showStrip();
    void onTimeOut();
    void UpdateIcon();

    QWidget& m_view;
    ResizeGrip* m_grip;
    AutoHideButton* m_button;
    QRect m_area;
    int m_defaultHeight;
    int m_height;
    int m_heightAtPress = 0;
    bool m_docked;
    bool m_buttonCrossed = false; ///< Since the strip was unpinned; keeps it from coming straight back.
    Slide m_slide;
    QTimer m_autoHideTimer;
    QElapsedTimer m_hoverClock;
};
