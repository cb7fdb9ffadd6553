#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "FrameworkLib/params/MediaParams.h"
#include "UILib/scene/SceneServices.h"
#include "UILib/scene/SceneTypes.h"

#include <QGraphicsScene>
#include <QPixmap>

#include <memory>

class BrowserItem;
class BrowserNavigation;
class DockItem;
class FolderView;
class PreviewItem;
class PreviewStage;
class PreviewSwitch;
class PreviewZoom;
class SceneLayout;
class SelectionEdits;

/// The main window's one scene: the browser, as a grid or a film strip, and the preview of the current image, between
/// two docked panels. It holds their items and tells of what happens to them; its layout, the edits of the selection,
/// the moves through the list, the zoom and the opening and closing of the preview are parts of their own, which it
/// connects. For the GUI thread only.
///
/// It fills itself from the library once the event loop runs, so the window can finish building first.
class MainScene : public QGraphicsScene {
    Q_OBJECT

public:
    /// The view outlives the scene.
    MainScene(QGraphicsView& view, const SceneServices& services);
    ~MainScene() override;

    // What the window puts in. The widgets become children of the view.
    void SetLeftDockWidget(QWidget* panel);
    void SetRightDockWidget(QWidget* panel);
    void SetToolBarWidget(QWidget* toolBar);
    /// Stands at the top of the area between the docks. While it shows, the browser and the preview lie below it.
    void SetNoticeWidget(QWidget* notices);
    /// The browser shows the folder that is selected in `tree`.
    void SetFolderTree(FolderView* tree);
    /// The item becomes a child of every preview from now on, in image pixels. The caller keeps owning it.
    void AddInPreviewControl(QGraphicsItem* control);

    /// Shows what has just been imported, and selects the first of it; connect the importer's `FilesAdded` to it.
    void InitializeScene(const MediaList& imported);

    SceneState State() const { return m_state; }
    /// False during an opening or closing.
    bool IsSettled() const { return m_state == SceneState::Grid || m_state == SceneState::SinglePreview; }
    QGraphicsView* view() const { return &m_view; }
    BrowserItem& Browser() const { return *m_browser; }
    /// Null in the grid.
    PreviewItem* Preview() const;

    /// In the order in which they were selected.
    MediaList GetSelectedItems() const;
    /// The image whose parameters the controls show; null when nothing is selected.
    MediaItemPtr CurrentImage() const;
    /// The same, but an empty image item in place of null.
    MediaItemPtr GetCurrentItem() const { return CurrentImage() ? CurrentImage() : std::make_shared<MediaItem>(); }

    /// The area between the docks, and the part of it that is left for the preview.
    QRect BrowserRect() const;
    QRect PreviewRect() const;

    /// A point of the screen as fractions of the previewed image, or of the selected thumbnail under it. The middle
    /// when there is neither.
    QPointF MapGlobalToImage(double x, double y) const;

    // Edits of the selected images.
    void OnUIParameterChanged(FourCC key, const QVariant& value);
    /// A value that changes only how the images are shown: they take it unmarked, and the preview and cells show it.
    void OnDisplayParameterChanged(FourCC key, const QVariant& value);
    /// Merges the set into them; an empty set resets them.
    void onNewParameters(const MediaParamsPtr& params);
    void copySetting();
    void pasteSetting();
    /// Asks, then takes them out of the library. Their files stay.
    void removeSelected();

    // Rendering again after a change made elsewhere.
    void setDirty(const MediaItemPtr& item);
    /// For a change that may have altered the item's size.
    void InvalidateItem(const MediaItemPtr& item);
    void InvalidateSelectedItems();
    void RefreshAll();
    void ForceAbortRenderingForSelectedImages();

    void selectAll();
    /// Keeps only the current image selected.
    void deselectAll();
    void nextImage();
    void previousImage();
    void upImage();
    void downImage();

    /// Opens the preview of a listed image with an animation; with null, goes back to the grid.
    void ShowPreviewOrGrid(const MediaItemPtr& image);
    /// Of transitions and zooms; 250 ms unless set. Only tests call it.
    void SetAnimationDuration(int milliseconds) { m_animationDuration = milliseconds; }
    int AnimationDuration() const { return m_animationDuration; }

    // In the grid, these three open the current image.
    void ZoomToFit();
    /// Without an animation or a signal.
    void FitPreview();
    void ZoomOneToOne();

    void ZoomIn();
    void ZoomOut();
    void ZoomGrid();
    /// `scale` is in logical pixels per image pixel.
    void SetZoomLevel(bool animate, double scale);
    /// Brings a point, in image pixels, to the middle of a zoomed preview.
    void recenterView(double x, double y);

    void SetSplitMode(SplitMode mode);
    /// Shows the unprocessed image, and hides the in-preview controls meanwhile.
    void setShowOriginal(bool show);
    /// The wanted edge of a grid cell, 30..400.
    void ThumbSizeChanged(int size);

    void UpdateLayout();
    void OnViewResized();

signals:
    /// Null when nothing is selected. `thumbnail` may be null.
    void currentImageChanged(const MediaItemPtr& image, const QPixmap& thumbnail);
    /// What the controls should show: the new current image's set, completed with the defaults, or a pasted one.
    void newParametersFromBrowser(const MediaParamsPtr& params);
    void browserSelectionChanged();

    /// The visible part of the current image, in its pixels.
    void CurrentRectangleChanged(const QRectF& visible);
    void NewRenderedImageOfSelectedItem();

    void StepZoom(double scale);
    void ZoomWasFit(double scale);
    void ZoomWasSetToOneToOne();

    /// The state has become `Grid` or `SinglePreview`, or the scene was filled.
    void currentStateChanged();
    /// A preview has finished opening.
    void animationIsDone();
    /// `PreviewRect` may have changed.
    void LaidOut();

    /// "Export" was chosen in the context menu.
    void ExportRequested(const MediaList& items);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    void ConnectParts();
    void OnCurrentImageChanged();
    void EmitCurrentRectangle(const QRectF& visible);
    /// Each passed on to the part that does it.
    void onNewItems();
    void triggerRedraw();
    bool IsPreviewAt(QPointF position) const;

    QGraphicsView& m_view;
    SceneState m_state = SceneState::Grid;
    int m_animationDuration = 250;
    BrowserItem* m_browser;
    DockItem* m_leftDock;
    DockItem* m_rightDock;
    std::unique_ptr<PreviewStage> m_stage;
    std::unique_ptr<SceneLayout> m_layout;
    std::unique_ptr<PreviewZoom> m_zoom;
    std::unique_ptr<PreviewSwitch> m_switch;
    std::unique_ptr<SelectionEdits> m_edits;
    std::unique_ptr<BrowserNavigation> m_navigation;
    bool m_skipNextRectangle = false;
};
