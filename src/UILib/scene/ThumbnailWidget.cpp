/*
 * Shows the current image in small, outlines the part visible in the main view, and lets the mouse
 * move that part. A new image first appears as its placeholder, while a render is requested from
 * the cache; `OnRequestDone` then puts the result in its place. One render is awaited at a time: a
 * change that comes meanwhile is noted in `m_renderPending` and looked at again when the result
 * arrives. `AbortRendering` blocks new requests until `ResumeRendering`.
 */
#include "UILib/scene/ThumbnailWidget.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/DisplayPixmap.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/TransparencyGrid.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QMouseEvent>
#include <QPainter>

ThumbnailWidget::ThumbnailWidget(int width, MediaCache& cache) : m_cache(cache)
{
    setFrameStyle(StyledPanel | Plain);
    setFixedSize(width, qRound(width * 0.75));
    ConnectToServer(&m_cache);
}

void ThumbnailWidget::Follow(MainScene& scene)
{
    connect(&scene, &MainScene::currentImageChanged, this, &ThumbnailWidget::currentImageChanged);
    connect(&scene, &MainScene::CurrentRectangleChanged, this, &ThumbnailWidget::setCurrentRectangle);
    connect(&scene, &MainScene::NewRenderedImageOfSelectedItem, this, &ThumbnailWidget::NewRenderedImageOfSelectedItem);
    connect(this, &ThumbnailWidget::viewRecentered, &scene, &MainScene::recenterView);
}

void ThumbnailWidget::currentImageChanged(const MediaItemPtr& item, const QPixmap& placeholder)
{
    // The same image announced again keeps its picture; a null item goes on, to clear the widget.
    if (item && item == m_item)
        return;
    m_snapshot = {};
    Show(item, placeholder);
}

void ThumbnailWidget::Invalidate()
{
    // Keeps what the widget shows now, outline included, on screen until the next render arrives.
    // Not while rendering is aborted, as no render is then requested that would replace it.
    if (m_item && !m_aborted && m_snapshot.isNull())
        m_snapshot = grab();
    Show(m_item, m_picture);
}

void ThumbnailWidget::Show(const MediaItemPtr& item, const QPixmap& placeholder)
{
    m_cache.CancelRequests(this);
    // `Invalidate` passes `m_item` itself as `item`, so the size is read before the member
    // changes. An item with an empty size counts as none.
    m_imageSize = item ? item->GetPixelSize() : QSize();
    m_item = m_imageSize.isEmpty() ? nullptr : item;
    m_picture = m_item ? placeholder : QPixmap();
    // Until the scene reports its visible part, the whole image counts as visible. This needs
    // `m_imageSize` to be set already.
    m_visible = VisibleOnDrawing(QRectF({}, m_imageSize));
    // Forgets the last request, so that a render is requested even if the parameters are the same.
    m_requestedParams.reset();
    m_renderPending = false;
    NewRenderedImageOfSelectedItem();
    update();
}

QRect ThumbnailWidget::DrawRect() const
{
    // One pixel less, which the outline of the visible part needs. Inside the frame, which the style sheet paints
    // before the picture.
    const QRect contents = contentsRect();
    const QSize room = contents.size() - QSize(1, 1);
    const IntRect fitted = ScaleRectToFit({0, 0, m_imageSize.width(), m_imageSize.height()}, room).rect;
    // Centres the picture in the room: one of 149 by 149 in a room of 199 by 149 starts 25 pixels
    // from the left of the contents.
    return {contents.left() + (room.width() - fitted.Width()) / 2,
            contents.top() + (room.height() - fitted.Height()) / 2, fitted.Width(), fitted.Height()};
}

void ThumbnailWidget::NewRenderedImageOfSelectedItem()
{
    if (m_aborted || !m_item)
        return;
    // With a request active, the flag makes `OnRequestDone` come back here; it then requests a
    // render only if the parameters differ from those last requested.
    m_renderPending = m_cache.IsRequestActive(this, {});
    const MediaParams params = m_item->GetRenderParams();
    if (m_renderPending || (m_requestedParams && ParametersEqual(*m_requestedParams, params)))
        return;

    m_requestedParams = params;
    // The draw rectangle in device pixels, truncated; never more than the image.
    const QRect drawn = DrawRect();
    const float ratio = DevicePixelRatio();
    // A drawing of 199 by 149 at a ratio of 1.5 asks for 298 by 223. If the image is only 250 by
    // 187, its own size is used.
    QSize size(int(float(drawn.width()) * ratio), int(float(drawn.height()) * ratio));
    if (size.width() > m_imageSize.width() || size.height() > m_imageSize.height())
        size = m_imageSize;
    const MediaCacheJob job{.kind = JobKind::Navigator, .size = size, .render = true, .fullQuality = true};
    // Earlier requests still in the queue give way to this one.
    m_cache.CancelQueuedRequests(this);
    m_cache.AddRequest(m_item, job, this, {});
}

void ThumbnailWidget::OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant&)
{
    m_snapshot = {};
    // A result that gives no picture leaves the previous one in place.
    if (const QPixmap picture = DisplayPixmap(image); !picture.isNull())
        m_picture = picture;
    if (m_renderPending)
        NewRenderedImageOfSelectedItem();
    update();
}

bool ThumbnailWidget::AbortRendering()
{
    // Set before the requests are cancelled, so that no new one is made from here on. The result
    // tells whether a request is still active after cancelling.
    m_aborted = true;
    m_snapshot = {};
    m_cache.CancelRequests(this);
    return m_cache.IsRequestActive(this, {});
}

void ThumbnailWidget::ResumeRendering()
{
    m_aborted = false;
    // The aborted render may never have delivered, though its parameters count as requested;
    // without the reset, the same parameters would not be rendered again.
    m_requestedParams.reset();
    NewRenderedImageOfSelectedItem();
}

QRect ThumbnailWidget::VisibleOnDrawing(const QRectF& visible) const
{
    const QRect drawn = DrawRect();
    const double dw = drawn.width(), dh = drawn.height();
    const double iw = m_imageSize.width(), ih = m_imageSize.height();
    if (iw <= 0 || ih <= 0)
        return {};
    const int x1 = int(visible.x() * dw / iw);
    const int y1 = int(visible.y() * dh / ih);
    // `QRect` corners are inclusive, hence the -1. For an image 4000 wide drawn at 200, a visible
    // part from 1000 with a width of 2000 gives x1 = 50 and x2 = 50 - 1 + 100 = 149, which is 100
    // pixels.
    const int x2 = x1 - 1 + int(dw * visible.width() / iw);
    const int y2 = y1 - 1 + int(dh * visible.height() / ih);
    return {QPoint(x1, y1), QPoint(x2, y2)};
}

void ThumbnailWidget::setCurrentRectangle(const QRectF& visible)
{
    // Repaints only if the rectangle changed in whole pixels; a small scroll of a large image
    // often does not.
    if (std::exchange(m_visible, VisibleOnDrawing(visible)) != m_visible)
        update();
}

void ThumbnailWidget::mousePressEvent(QMouseEvent* event)
{
    // A press counts as a move, so a plain click recentres the view too.
    mouseMoveEvent(event);
}

void ThumbnailWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_item || !event->buttons().testFlag(Qt::LeftButton))
        return;
    const QRect drawn = DrawRect();
    const int iw = m_imageSize.width(), ih = m_imageSize.height();
    // The way back from the drawing to image pixels. With the drawing at x = 25, 150 wide, and an
    // image 3000 wide, a pointer at 100 gives 75 * 3000 / 150 = 1500. A drag beyond the drawing
    // stops at the image's edge.
    const QPointF centre(qBound(0.0, double((event->x() - drawn.x()) * iw) / drawn.width(), double(iw)),
                         qBound(0.0, double((event->y() - drawn.y()) * ih) / drawn.height(), double(ih)));
    // A move that gives the same centre is neither counted nor sent.
    if (std::exchange(m_lastCentre, centre) != centre) {
        CountUsageEvent("NavigatorUsed");
        emit viewRecentered(centre.x(), centre.y());
    }
}

void ThumbnailWidget::paintEvent(QPaintEvent* event)
{
    PaintPicture();
    // Last, over the edges of a drawing that reaches the border.
    QFrame::paintEvent(event);
}

void ThumbnailWidget::PaintPicture()
{
    QPainter painter(this);
    if (!m_snapshot.isNull()) {
        // The snapshot is of the whole widget, so it goes to the corner and nothing else is
        // painted.
        painter.drawPixmap(0, 0, m_snapshot);
        return;
    }
    if (m_picture.isNull())
        return;

    const QRect drawn = DrawRect();
    if (m_picture.hasAlphaChannel())
        painter.fillRect(drawn, TransparencyGridBrush());
    painter.drawPixmap(drawn, m_picture);

    // A white outline over the edge pixels of the visible part, with a half-transparent dark one just inside it.
    const QRect frame = m_visible.translated(drawn.topLeft());
    const auto outline = [&](const QRect& edges, const QColor& color) {
        painter.setPen(QPen(color, 1));
        // `drawRect` with a pen of width 1 covers one pixel more than the width it is given. Right
        // minus left is one less than the rectangle's width, so the line falls on its own edge
        // pixels: 50 to 149 passes 99 and covers 100.
        painter.drawRect(edges.left(), edges.top(), edges.right() - edges.left(), edges.bottom() - edges.top());
    };
    outline(frame.adjusted(1, 1, -1, -1), QColor(0, 0, 0, 128));
    outline(frame, Qt::white);
}
