#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/SceneTypes.h"
#include "UILib/scene/preview/PreviewTransition.h"

#include <QObject>

class BrowserItem;
class PreviewStage;
class PreviewZoom;
class QGraphicsScene;
class QGraphicsView;
class SceneLayout;

/// Opens the preview of an image out of its cell in the grid, and closes it back into the cell, with an animation of
/// the scene's length; and keeps the open preview on the current image. It moves the scene's state through
/// `OpeningPreview` and `ClosingPreview`, and says when the state has settled.
class PreviewSwitch : public QObject {
    Q_OBJECT

public:
    /// `state` and `milliseconds` are the scene's; this writes the one and reads the other at each start. Everything
    /// given outlives the switch.
    PreviewSwitch(QGraphicsScene& scene, QGraphicsView& view, BrowserItem& browser, PreviewStage& stage,
                  PreviewZoom& zoom, SceneLayout& layout, SceneState& state, const int& milliseconds);
    ~PreviewSwitch() override;

    /// Opens the preview of a listed image; with null, goes back to the grid.
    void ShowPreviewOrGrid(const MediaItemPtr& image);
    /// From the grid, and only for an image that can be read.
    void Open(const MediaItemPtr& image, bool atOneToOne);
    /// Shows the image fitted in the preview without an animation, as a hosted run starts.
    void ShowAtOnce(const MediaItemPtr& image);
    /// Shows the current image in the open preview, at the zoom and middle of the one before.
    void ShowCurrent();

    /// The image that the preview shows; null without a preview.
    MediaItemPtr Shown() const;

    /// After a closing the browser's cursor shows until the pointer moves; this ends that.
    void RestoreCursor();

signals:
    /// The state has become `Grid` or `SinglePreview`.
    void StateSettled();
    /// The preview has finished opening.
    void Opened();
    /// The visible part of the current image, once the grid shows it whole again.
    void VisiblePartChanged(const QRectF& visible);
    void ZoomWasFit(double scale);
    void ZoomWasSetToOneToOne();

private:
    void FinishOpening();
    void TurnOpeningToClosing();
    void Close();
    void FinishClosing();
    void Settle(SceneState state);

    QGraphicsScene& m_scene;
    QGraphicsView& m_view;
    BrowserItem& m_browser;
    PreviewStage& m_stage;
    PreviewZoom& m_zoom;
    SceneLayout& m_layout;
    SceneState& m_state;
    const int& m_milliseconds;
    PreviewTransition m_transition;
    bool m_restoreCursorOnMove = false; ///< An override cursor is set until the pointer moves.
};
