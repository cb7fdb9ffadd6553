#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/SceneTypes.h"
#include "UILib/scene/preview/PreviewGeometry.h"

#include <QBrush>
#include <QGraphicsObject>
#include <QPixmap>
#include <QTimer>

#include <memory>
#include <optional>

class ActivityIndicator;
class MainScene;
class MediaCache;
class PreviewRenders;
struct PreviewViewport;

/// The current image in the preview. Its coordinates are the image's pixels and its scale is the zoom; the in-preview
/// controls are its children, and reach it as `dynamic_cast<PreviewItem*>(parentItem())`.
class PreviewItem : public QGraphicsObject {
    Q_OBJECT

public:
    /// Enters the scene, showing the nearest cached picture, else `placeholder`, until its first render arrives.
    PreviewItem(MainScene& scene, MediaCache& cache, MediaItemPtr item, const QPixmap& placeholder);
    ~PreviewItem() override;

    MainScene& Scene() const { return m_scene; }
    const MediaItemPtr& Item() const { return m_item; }
    QSize ImageSize() const { return m_imageSize; }
    QRectF boundingRect() const override { return {{}, m_imageSize}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    /// The pictures it shows, and the requests that keep them current.
    PreviewRenders& Renders() const { return *m_renders; }

    PreviewGeometry Geometry() const { return {pos(), scale()}; }
    /// Moves the item, and renders for the new place once it has settled. Ignored during a rotate preview.
    void SetGeometry(const PreviewGeometry& geometry);
    /// Renders for `destination` at once, and for no place on the way until `ResumeGeometryTracking`.
    void SuspendGeometryTracking(const PreviewGeometry& destination);
    void ResumeGeometryTracking() { m_destination.reset(); }

    void RequestRender();
    void AbortRendering();
    /// After the image's size may have changed: fits it and renders it anew.
    void Reload();

    void SetSplitMode(SplitMode mode);
    /// Showing the unprocessed image always takes the open hand; not showing it, the cursor follows the geometry.
    void SetShowOriginal(bool show);
    bool IsShowingOriginal() const { return m_showOriginal; }
    /// The open hand when the image does not fit the preview area, else the arrow.
    Qt::CursorShape CursorForGeometry() const;

    /// Takes the in-preview controls out of the item and the scene.
    void ReleaseControls();

    /// Leaves the item's position and rotation to the crop tool, and has the whole image rendered. With `showCopy`, the
    /// picture as it is now stands in for the item, `displayWidth` wide, until the next render arrives.
    void StartRotatePreview(bool showCopy, double displayWidth);
    /// Whether such a still picture is being shown.
    bool HasTemporaryItem() const { return m_temporaryItem != nullptr; }
    /// Keep the still picture, and the activity indicator, in the middle of the preview area.
    void CenterRotatePixmap();
    void CenterSpinner();
    /// Ends the rotate preview.
    void ClearRotatePixmap();
    /// Brings back the picture from before the rotate preview.
    void RestoreRotatePixmap();
    /// With `hide`, hides the activity indicator and lets the view catch up, so that a grab of it does not catch the
    /// indicator.
    void HideRotatePixmap(bool hide = true);
    /// Shown over the whole item until the next render arrives.
    void SetSavedPixmap(const QPixmap& pixmap);

signals:
    /// A render with the image's present parameters has arrived.
    void Rendered();
    void VisiblePartChanged(const QRectF& visible);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    PreviewViewport Viewport() const;
    bool CanPan() const;
    void UpdateCursor();
    void UpdateOriginalsWanted(bool dropWhenUnwanted);
    void ShowTemporaryItem(const QPixmap& pixmap, double zOffset);
    void PaintRotatePreview(QPainter& painter) const;
    void PaintSplit(QPainter& painter) const;

    MainScene& m_scene;
    MediaItemPtr m_item;
    QSize m_imageSize;
    std::unique_ptr<PreviewRenders> m_renders;
    ActivityIndicator* m_indicator;
    QTimer m_settleTimer;
    std::optional<PreviewGeometry> m_destination;

    SplitMode m_splitMode = SplitMode::None;
    QBrush m_gridBrush; ///< Its scale is set only below 1:1, and otherwise left as it was.
    bool m_showOriginal = false;
    std::optional<QPointF> m_dragAnchor;
    bool m_dragging = false;

    bool m_rotateActive = false;
    QPixmap m_rotateBackup;
    QPixmap m_savedPixmap;
    std::unique_ptr<QGraphicsPixmapItem> m_temporaryItem;
};
