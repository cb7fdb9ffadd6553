/*
 * Draws one image in the scene and keeps its renders in step with the view. PreviewRenders gets a
 * callback for the viewport and answers by signals that repaint, drive the spinner or drop the
 * pictures shown in the meantime. SetGeometry moves the item and lets m_settleTimer tell the
 * renders to follow, while SuspendGeometryTracking names a destination to render for at once.
 * During a rotation preview SetGeometry does nothing, and paint chooses among rotation, original,
 * saved and processed pictures.
 */
#include "UILib/scene/preview/PreviewItem.h"

#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/TransparencyGrid.h"
#include "UILib/scene/preview/ActivityIndicator.h"
#include "UILib/scene/preview/PreviewRenders.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

namespace {

// With moves every 10 ms, the first starts the timer and the next ones leave it running, so the
// renders follow about every 60 ms.
constexpr int kSettleMs = 51;
/// From this zoom on, pixels are shown as squares.
constexpr double kBlockyScale = 10;

QPen OutlinePen()
{
    // A cosmetic pen stays 2 pixels wide on the screen whatever the scale of the item.
    QPen pen(Qt::black, 2);
    pen.setCosmetic(true);
    return pen;
}

/// The whole picture, stretched over the target.
void DrawPicture(QPainter& painter, const QRectF& target, const QPixmap& picture)
{
    painter.drawPixmap(target, picture, picture.rect());
}

void DrawPictures(QPainter& painter, const QRectF& whole, const PreviewRenders::Pictures& pictures)
{
    DrawPicture(painter, whole, pictures.whole);
    if (!pictures.region.isNull())
        DrawPicture(painter, pictures.regionRect, pictures.region);
}

/// Zoomed in, the part in view may come before the whole image behind it.
bool HasAny(const PreviewRenders::Pictures& pictures)
{
    return !pictures.whole.isNull() || !pictures.region.isNull();
}

} // namespace

PreviewItem::PreviewItem(MainScene& scene, MediaCache& cache, MediaItemPtr item, const QPixmap& placeholder)
    : m_scene(scene), m_item(std::move(item)), m_imageSize(m_item->GetPixelSize()),
      m_renders(std::make_unique<PreviewRenders>(cache, m_item, placeholder, [this] { return Viewport(); })),
      m_indicator(new ActivityIndicator(this))
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_settleTimer, &QTimer::timeout, m_renders.get(), &PreviewRenders::FollowViewport);

    connect(m_renders.get(), &PreviewRenders::waiting, this, [this] { m_indicator->Schedule(); });
    connect(m_renders.get(), &PreviewRenders::idle, this, [this] { m_indicator->Stop(); });
    connect(m_renders.get(), &PreviewRenders::upToDate, this, &PreviewItem::Rendered);
    connect(m_renders.get(), &PreviewRenders::picturesChanged, this, [this] { update(); });
    connect(m_renders.get(), &PreviewRenders::arrived, this, [this] {
        m_savedPixmap = {};
        m_temporaryItem.reset();
    });
    scene.addItem(this);
}

PreviewItem::~PreviewItem()
{
    ReleaseControls();
}

// QGraphicsItem deletes its children along with itself, so controls that others have put on the
// preview are detached first. Without a parent they would remain in the scene as top-level items,
// hence the removal. The spinner belongs to this item and goes with it.
void PreviewItem::ReleaseControls()
{
    for (QGraphicsItem* child : childItems()) {
        if (child == m_indicator)
            continue;
        child->setParentItem(nullptr);
        m_scene.removeItem(child);
    }
}

// A destination takes the place of the current geometry, so that the render suits where the view
// will come to rest and not a point on the way.
PreviewViewport PreviewItem::Viewport() const
{
    return {m_imageSize, m_destination.value_or(Geometry()), m_scene.PreviewRect(), DevicePixelRatio(), m_rotateActive};
}

bool PreviewItem::CanPan() const
{
    return Viewport().IsRegion();
}

void PreviewItem::SetGeometry(const PreviewGeometry& geometry)
{
    if (m_rotateActive)
        return;
    setPos(geometry.position);
    setScale(geometry.scale);
    // Not restarted: during a long pan the view is rendered every so often.
    if (!m_destination && !m_settleTimer.isActive())
        m_settleTimer.start(kSettleMs);
    UpdateCursor();
    // The spinner is a child and has just moved with the image, so it is put back to the middle of
    // the view.
    CenterSpinner();
    emit VisiblePartChanged(geometry.VisiblePart(m_imageSize, m_scene.PreviewRect()));
}

// The renders follow at once and look at the destination. No timer is needed on the way, and
// SetGeometry starts none while a destination is set.
void PreviewItem::SuspendGeometryTracking(const PreviewGeometry& destination)
{
    m_destination = destination;
    m_settleTimer.stop();
    m_renders->FollowViewport();
}

void PreviewItem::RequestRender()
{
    m_renders->RequestRender();
}

void PreviewItem::AbortRendering()
{
    // A timer left running would have the renders follow the viewport again after the cancel.
    m_settleTimer.stop();
    m_renders->Cancel();
}

void PreviewItem::Reload()
{
    // The old picture would be stretched to the new shape, so a still of the view covers it until the render arrives.
    if (IActiveTool::Instance() && !IActiveTool::Open()) {
        // The same rectangle serves to grab from the viewport and to place the still in the scene,
        // so this relies on both having the same coordinates. The still has to be taken before the
        // size and the fit change.
        const QRect area = m_scene.PreviewRect();
        ShowTemporaryItem(m_scene.view()->viewport()->grab(area), 0.5);
        m_temporaryItem->setPos(area.topLeft());
    }
    // Qt requires this call before the bounding rectangle changes, or the scene would go on using
    // the old one.
    prepareGeometryChange();
    m_imageSize = m_item->GetPixelSize();
    m_renders->Reset();
    m_scene.FitPreview();
    RequestRender();
}

void PreviewItem::SetSplitMode(SplitMode mode)
{
    // A value outside the enum, as a cast from a number can give, becomes None. The test relies on
    // None being the first mode and VerticalBA the last.
    m_splitMode = mode >= SplitMode::None && mode <= SplitMode::VerticalBA ? mode : SplitMode::None;
    // Switching a split off keeps the unprocessed pictures for the next.
    UpdateOriginalsWanted(false);
}

void PreviewItem::SetShowOriginal(bool show)
{
    m_showOriginal = show;
    m_renders->SetShowingUnprocessed(show);
    // Unlike a change of split mode, this lets the unprocessed pictures go when no split needs
    // them either.
    UpdateOriginalsWanted(true);
    const bool region = CanPan();
    setCursor(show || region ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

Qt::CursorShape PreviewItem::CursorForGeometry() const
{
    const QRectF inScene = mapRectToScene(boundingRect());
    // Rounded first, so that an image 800.3 wide in an area 800 wide still counts as fitting.
    const QRect rounded(qRound(inScene.x()), qRound(inScene.y()), qRound(inScene.width()), qRound(inScene.height()));
    return m_scene.PreviewRect().contains(rounded) ? Qt::ArrowCursor : Qt::OpenHandCursor;
}

void PreviewItem::UpdateOriginalsWanted(bool dropWhenUnwanted)
{
    m_renders->SetOriginalsWanted(m_showOriginal || m_splitMode != SplitMode::None, dropWhenUnwanted);
    update();
}

// The pixmap is a sibling in the scene and not a child, so it does not take on the scale of the
// preview. A positive offset puts it in front, a negative one behind. An earlier temporary item is
// deleted, which also takes it out of the scene.
void PreviewItem::ShowTemporaryItem(const QPixmap& pixmap, double zOffset)
{
    m_temporaryItem = std::make_unique<QGraphicsPixmapItem>(pixmap);
    m_temporaryItem->setZValue(zValue() + zOffset);
    m_temporaryItem->setTransformationMode(Qt::SmoothTransformation);
    m_scene.addItem(m_temporaryItem.get());
}

void PreviewItem::StartRotatePreview(bool showCopy, double displayWidth)
{
    m_temporaryItem.reset();
    m_rotateActive = true;
    // Kept so that RestoreRotatePixmap can put the picture back.
    m_rotateBackup = m_renders->Processed().whole;
    if (showCopy && !m_rotateBackup.isNull()) {
        ShowTemporaryItem(m_rotateBackup, -0.5);
        // A copy 1000 wide that is to appear 600 wide gets the scale 0.6.
        m_temporaryItem->setScale(displayWidth / m_temporaryItem->boundingRect().width());
        m_renders->Cancel();
    }
    // SetGeometry returns early from now on, so the timer that makes the renders follow has to be
    // started here.
    m_settleTimer.start(kSettleMs);
    UpdateCursor();
}

void PreviewItem::CenterRotatePixmap()
{
    if (m_rotateActive && m_temporaryItem) {
        // Scaling acts about the top left corner, so the centre is scaled too: a copy of 1000 x
        // 500 at 0.6 starts 300 left of the middle and 150 above it.
        m_temporaryItem->setPos(m_scene.PreviewRect().center() -
                                m_temporaryItem->boundingRect().center() * m_temporaryItem->scale());
    }
    update();
}

void PreviewItem::CenterSpinner()
{
    m_indicator->setPos(mapFromScene(m_scene.PreviewRect().center()));
}

// Lets SetGeometry work again. The copy shown by StartRotatePreview is not removed here; the next
// render to arrive does that.
void PreviewItem::ClearRotatePixmap()
{
    m_rotateActive = false;
    SetSavedPixmap({});
}

void PreviewItem::RestoreRotatePixmap()
{
    // The backup is handed over once: the exchange leaves it null until StartRotatePreview fills
    // it again.
    m_renders->ReplaceWholePicture(std::exchange(m_rotateBackup, {}));
    update();
}

void PreviewItem::HideRotatePixmap(bool hide)
{
    if (!hide)
        return;
    m_indicator->Stop();
    // Lets the hidden spinner be painted away before the caller goes on. Other pending events are
    // handled too, so state may have changed when this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PreviewItem::SetSavedPixmap(const QPixmap& pixmap)
{
    m_savedPixmap = pixmap;
    update();
}

QVariant PreviewItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // As a sibling, the temporary item would stay in view when the preview is hidden.
    if (change == ItemVisibleHasChanged && !value.toBool())
        m_temporaryItem.reset();
    return QGraphicsObject::itemChange(change, value);
}

void PreviewItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::SmoothPixmapTransform, scale() < kBlockyScale);
    if (m_item->IsUnreadable()) {
        const QPixmap status = m_item->GetStatusPixmap();
        // The painter applies the scale again, so it is divided out: at 0.5 a status picture 200
        // wide takes 400 units and appears 200 wide.
        QRectF target({}, QSizeF(status.size()) / status.devicePixelRatio() / scale());
        target.moveCenter(Geometry().VisiblePart(m_imageSize, m_scene.PreviewRect()).center());
        // DrawPicture stretches to its target, so on a smaller image the status picture is
        // squeezed rather than cut off.
        DrawPicture(*painter, target & boundingRect(), status);
        return;
    }
    if (m_renders->HasAlpha()) {
        if (m_gridBrush.style() == Qt::NoBrush)
            m_gridBrush = TransparencyGridBrush();
        // Below 1:1 the squares keep their size on the screen.
        if (scale() < 1)
            m_gridBrush.setTransform(QTransform::fromScale(1 / scale(), 1 / scale()));
        painter->fillRect(boundingRect(), m_gridBrush);
    }

    // The order is the precedence. While the original is wanted but none of its pictures has
    // arrived, the saved or processed picture stays in view instead of a gap.
    if (m_rotateActive)
        PaintRotatePreview(*painter);
    else if (m_showOriginal && HasAny(m_renders->Unprocessed()))
        DrawPictures(*painter, boundingRect(), m_renders->Unprocessed());
    else if (!m_savedPixmap.isNull())
        DrawPicture(*painter, boundingRect(), m_savedPixmap);
    else
        DrawPictures(*painter, boundingRect(), m_renders->Processed());

    if (m_splitMode != SplitMode::None && !m_showOriginal && !m_rotateActive)
        PaintSplit(*painter);
}

void PreviewItem::PaintRotatePreview(QPainter& painter) const
{
    // With a temporary copy only the outline is drawn here, as the copy lies behind this item and
    // has to show through.
    if (!m_temporaryItem)
        DrawPicture(painter, boundingRect(), m_savedPixmap.isNull() ? m_renders->Processed().whole : m_savedPixmap);
    // The outline also smooths the stepped edge of the turned picture.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(OutlinePen());
    painter.drawRect(boundingRect().adjusted(-1, -1, 1, 1));
}

void PreviewItem::PaintSplit(QPainter& painter) const
{
    QRectF half = Geometry().VisiblePart(m_imageSize, m_scene.PreviewRect());
    const QPointF middle = half.center();
    const bool horizontal = m_splitMode == SplitMode::Horizontal || m_splitMode == SplitMode::HorizontalBA;
    const QLineF divider = horizontal ? QLineF(half.left(), middle.y(), half.right(), middle.y())
                                      : QLineF(middle.x(), half.top(), middle.x(), half.bottom());
    // If the part in view runs from (0, 0) to (800, 600), a horizontal divider goes from (0, 300)
    // to (800, 300). Its end as the new bottom right corner leaves the upper half for the
    // unprocessed picture; in the BA modes its start as the top left corner leaves the lower half.
    if (m_splitMode == SplitMode::Horizontal || m_splitMode == SplitMode::Vertical)
        half.setBottomRight(divider.p2());
    else
        half.setTopLeft(divider.p1());

    painter.save();
    // Both versions are drawn to the same rectangle and one is clipped, so that they meet at the
    // divider without a shift. The restore lifts the clip, which would cut the divider line in
    // half.
    painter.setClipRect(half, Qt::IntersectClip);
    DrawPictures(painter, boundingRect(), m_renders->Unprocessed());
    painter.restore();
    painter.setPen(OutlinePen());
    painter.drawLine(divider);
}

void PreviewItem::UpdateCursor()
{
    const Qt::CursorShape shape = !CanPan()      ? Qt::ArrowCursor
                                  : m_dragAnchor ? Qt::ClosedHandCursor
                                                 : Qt::OpenHandCursor;
    if (shape != cursor().shape())
        setCursor(shape);
}

void PreviewItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Any button but the right pans a zoomed image: the right one opens the menu, which takes the release, so that a
    // pan it started would follow the pointer afterwards with no button held.
    event->setAccepted(CanPan() && event->button() != Qt::RightButton);
    if (event->isAccepted()) {
        m_dragAnchor = event->scenePos();
        UpdateCursor();
    }
}

void PreviewItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragAnchor)
        return;
    const QPointF moved = event->scenePos() - *m_dragAnchor;
    // Until the drag distance is reached the anchor stays at the press, so small moves add up:
    // with a distance of 10, three moves of 4 along one axis shift the image by nothing, nothing
    // and then 12. After that the anchor goes along with the pointer, because each step is added
    // to the current position.
    m_dragging = m_dragging || moved.manhattanLength() >= QApplication::startDragDistance();
    if (m_dragging) {
        m_dragAnchor = event->scenePos();
        SetGeometry(PreviewGeometry{pos() + moved, scale()}.Bounded(m_imageSize, m_scene.PreviewRect()));
    }
}

void PreviewItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // UpdateCursor reads the anchor, so it has to be cleared first for the hand to open again.
    m_dragAnchor.reset();
    m_dragging = false;
    UpdateCursor();
}

void PreviewItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_scene.ShowPreviewOrGrid(nullptr);
}
