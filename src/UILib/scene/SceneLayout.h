#pragma once

#include "UILib/scene/SceneTypes.h"

#include <QObject>
#include <QRect>

class BrowserItem;
class DBManager;
class DockItem;
class QGraphicsView;
class QWidget;

/// Where the parts of the scene lie in the view: the docks at its edges, the notice bar at the top of the area between
/// them, the tool bar, and the browser as a grid or a film strip below the preview.
class SceneLayout : public QObject {
    Q_OBJECT

public:
    /// `state` is the scene's, read at each layout. Everything given outlives the layout.
    SceneLayout(QGraphicsView& view, BrowserItem& browser, DockItem& leftDock, DockItem& rightDock,
                const SceneState& state, const DBManager& library);

    /// The widgets become children of the view.
    void SetToolBar(QWidget* toolBar);
    void SetNotices(QWidget* notices);
    /// Null until set.
    QWidget* ToolBar() const { return m_toolBar; }

    /// The area between the docks, below the notice bar.
    QRect BrowserRect() const;
    /// The part of it that is left for the preview: all of it in the grid.
    QRect PreviewRect() const;
    /// Where the tool bar lies: at the bottom of the area, or above the film strip when there is one.
    QRect ToolBarRect(bool aboveFilmStrip) const;

    void Update();
    void SetThumbSize(int size);

signals:
    /// After `Update`: `PreviewRect` may have changed.
    void LaidOut();

private:
    bool IsFilmStripWanted() const;
    int NoticeHeight(int width) const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QGraphicsView& m_view;
    BrowserItem& m_browser;
    DockItem& m_leftDock;
    DockItem& m_rightDock;
    const SceneState& m_state;
    const DBManager& m_library;
    QWidget* m_toolBar = nullptr;
    QWidget* m_notices = nullptr;
};
