#pragma once

#include "FrameworkLib/cache/RequestClient.h"
#include "FrameworkLib/library/MediaItem.h"

#include <QFrame>
#include <QPixmap>

#include <optional>

class MainScene;
class MediaCache;

/// The navigator: the whole current image, with a frame around the part that the preview shows. A click or a drag in it
/// moves the preview there.
class ThumbnailWidget : public QFrame, public RequestClient {
    Q_OBJECT

public:
    /// Three quarters as high as it is wide. The cache outlives the widget.
    ThumbnailWidget(int width, MediaCache& cache);

    /// Makes all the connections to and from the scene.
    void Follow(MainScene& scene);

    void currentImageChanged(const MediaItemPtr& item, const QPixmap& placeholder);
    /// In image pixels.
    void setCurrentRectangle(const QRectF& visible);
    /// Renders again if the image's parameters have changed.
    void NewRenderedImageOfSelectedItem();
    /// Starts over with the same image, whose size may have changed.
    void Invalidate();

    /// Stops rendering, as the window closes; true while the cache still works for the navigator.
    bool AbortRendering();
    /// For when the window stays open after all: a navigator left aborted would never show the image's edits again.
    void ResumeRendering();

    /// Where in the widget the image is drawn.
    QRect DrawRect() const;

    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override;

signals:
    /// In image pixels.
    void viewRecentered(double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Show(const MediaItemPtr& item, const QPixmap& placeholder);
    void PaintPicture();
    QRect VisibleOnDrawing(const QRectF& visible) const;

    MediaCache& m_cache;
    MediaItemPtr m_item;
    QSize m_imageSize;
    QRect m_visible; ///< Its edge pixels, on the draw rectangle.
    QPixmap m_picture;
    QPixmap m_snapshot; ///< Of the widget; hides a change of size until its render has arrived.
    std::optional<MediaParams> m_requestedParams;
    std::optional<QPointF> m_lastCentre;
    bool m_renderPending = false;
    bool m_aborted = false;
};
