/*
 * Draws the crop frame with its shading and guides, and turns mouse events into signals. A press
 * starts either a straightening line or a CropDrag made from the current layout; moves feed it,
 * and the release reports the result and clears it. The frame drawn here changes only through
 * SetLayout: a drag just emits the frame it arrives at, and the receiver has to hand it back.
 * Positions are view pixels about the frame's centre, so they are divided by the scale where image
 * pixels are needed.
 */
#include "UILib/crop/CropOverlay.h"

#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kLight = 192;
constexpr int kDark = 96;
constexpr int kDarker = 64;
constexpr int kLineAlpha = 128;
constexpr int kFaintAlpha = 64;
constexpr int kShadingAlpha = 100;
/// In whole image pixels: the rotation guides fade in a frame with a shorter side.
constexpr int kFullGuidesSide = 240;

/// `width` in device pixels, on any screen.
QPen GrayPen(int level, int alpha, double width)
{
    QPen pen(QColor(level, level, level, alpha), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

/// Light lines with dark ones beside them, to be seen on any picture.
void PaintGrid(QPainter& painter, const QRectF& frame, int cells, int alpha)
{
    // Three cells give two lines each way: in a frame 300 wide they lie 100 and 200 from the left.
    // `at` steps along the diagonal, so one point serves both the level and the upright line.
    for (const auto& [level, shift] : {std::pair(kLight, 0), {kDark, 1}}) {
        painter.setPen(GrayPen(level, alpha, 2));
        for (int i = 1; i < cells; ++i) {
            const QPointF at = frame.topLeft() + QPointF(frame.width(), frame.height()) * i / cells;
            painter.drawLine(QLineF(frame.left() + 1, at.y() + shift, frame.right() - 1, at.y() + shift));
            painter.drawLine(QLineF(at.x() + shift, frame.top() + 1, at.x() + shift, frame.bottom() - 1));
        }
    }
}

void PaintCentreCross(QPainter& painter)
{
    // The origin is the frame's centre. The shorter dark arms cover the middle of the light ones,
    // whose ends stay visible.
    for (const auto& [level, arm] : {std::pair(kLight, 10), {kDarker, 5}}) {
        painter.setPen(GrayPen(level, kFaintAlpha, 2));
        painter.drawLine(-arm, 0, arm, 0);
        painter.drawLine(0, -arm, 0, arm);
    }
}

void PaintStraightenLine(QPainter& painter, const QLineF& line)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The wide light line goes first, so that the narrow dark one on top keeps a light rim.
    for (const auto& [level, width] : {std::pair(kLight, 4), {kDarker, 2}}) {
        painter.setPen(GrayPen(level, kLineAlpha, width));
        painter.drawLine(line);
    }
}

Qt::CursorShape ShapeFor(QPoint sides)
{
    if (sides.x() == 0)
        return sides.y() == 0 ? Qt::OpenHandCursor : Qt::SizeVerCursor;
    if (sides.y() == 0)
        return Qt::SizeHorCursor;
    // Equal signs mean the top-left or bottom-right corner, which share the falling diagonal; the
    // other two corners lie on the rising one.
    return sides.x() == sides.y() ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
}

} // namespace

CropOverlay::CropOverlay(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    const QPixmap arrows = LoadHiDpiPixmap(":/cursors/rotate_mac.png");
    // Each step turns the picture a quarter counterclockwise, from below the frame to its right,
    // above and left. ShowCursor indexes the array in this order.
    for (int turns = 0; QCursor & cursor : m_rotateCursors)
        cursor = QCursor(arrows.transformed(QTransform().rotate(-90 * turns++)));
}

void CropOverlay::SetLayout(const Layout& layout)
{
    // Has to come before the new layout is stored, since boundingRect returns the layout's area
    // and the scene must still see the old one.
    prepareGeometryChange();
    m_layout = layout;
}

void CropOverlay::ShowRotationGuides(bool show)
{
    m_showsGuides = show;
    update();
}

void CropOverlay::SetStraightening(bool on)
{
    m_straightening = on;
    // Switching either way drops a drag under way, so that a line and a frame drag never exist
    // together.
    AbortDrag();
    if (on)
        setCursor(QCursor(LoadHiDpiPixmap(":/cursors/level_cursor.png"), 3, 1));
}

void CropOverlay::AbortDrag()
{
    // With both gone, further moves and the release of the same press do nothing.
    m_straightenLine.reset();
    m_drag.reset();
    update();
}

std::optional<CropFrame> CropOverlay::TurnedFrame() const
{
    return IsDragging(CropHandle::Outside) ? std::optional(m_drag->PressedFrame()) : std::nullopt;
}

void CropOverlay::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QSizeF size = m_layout.frame.size;
    // A frame of 600 by 400 image pixels at scale 0.5 becomes 300 by 200, with its top left at
    // (-150, -100).
    QRectF frame({}, size * m_layout.scale);
    frame.moveCenter({});
    painter->setClipRect(m_layout.area, Qt::IntersectClip);

    PaintShading(*painter, frame);
    PaintGrid(*painter, frame, 3, kLineAlpha);
    if (m_showsGuides || IsDragging(CropHandle::Outside)) {
        // The shorter side counts in whole pixels, so that a frame under four of them shows no guides at all.
        const int side = std::min(static_cast<int>(size.width()), static_cast<int>(size.height()));
        // A shorter side of 120 gives a strength of 0.5 and an alpha of 32; from 240 on the alpha
        // stays at 64.
        const double strength = std::min(side, kFullGuidesSide) / double(kFullGuidesSide);
        PaintGrid(*painter, frame, 12, int(kFaintAlpha * strength));
    }
    if (IsDragging(CropHandle::Inside))
        PaintCentreCross(*painter);
    for (const QPen& pen : {GrayPen(kLight, kLineAlpha, 3), GrayPen(0, 255, 1)}) {
        painter->setPen(pen);
        painter->drawRect(frame);
    }
    if (m_straightenLine)
        PaintStraightenLine(*painter, *m_straightenLine);
}

void CropOverlay::PaintShading(QPainter& painter, const QRectF& frame) const
{
    // A still picture shows only what is inside the frame.
    if (const auto* preview = dynamic_cast<const PreviewItem*>(topLevelItem()); !preview || preview->HasTemporaryItem())
        return;
    // Points pass through these steps from last to first: the frame's centre moves to the origin,
    // then the image is turned, then scaled. The frame can therefore stay an upright rectangle.
    const QTransform imageToOverlay = QTransform::fromScale(m_layout.scale, m_layout.scale)
                                          .rotate(m_layout.frame.angle)
                                          .translate(-m_layout.frame.centre.x(), -m_layout.frame.centre.y());
    QPainterPath surroundings; // Filled odd-even, so the frame is a hole.
    surroundings.addPolygon(imageToOverlay.map(QPolygonF(QRectF({}, m_layout.image).adjusted(-1, -1, 1, 1))));
    // The hole needs the frame to lie inside the image's outline; a part beyond it would be
    // counted once and shaded too.
    surroundings.addRect(frame);
    painter.fillPath(surroundings, QColor(0, 0, 0, kShadingAlpha));
}

CropHandle CropOverlay::HandleAt(QPointF position) const
{
    return HandleAtPoint(position / m_layout.scale, m_layout.frame.size, m_layout.scale);
}

void CropOverlay::ShowCursor(CropHandle handle, QPointF position)
{
    if (handle != CropHandle::Outside) {
        setCursor(ShapeFor(SidesOf(handle)));
        return;
    }
    // The size is scaled because the position is in view pixels. The quarter must be an index from
    // 0 to 3.
    setCursor(m_rotateCursors[RotateCursorQuarter(position, m_layout.frame.size * m_layout.scale)]);
}

void CropOverlay::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (!m_straightening)
        ShowCursor(HandleAt(event->pos()), event->pos());
}

void CropOverlay::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_straightening) {
        m_straightenLine = QLineF(event->pos(), event->pos());
        return;
    }
    // The drag keeps its own copy of the frame and scale, so layouts set while it runs do not
    // shift its starting point. Shift without a kept ratio passes 0, which makes CropDrag keep the
    // proportions of the pressed frame.
    m_drag.emplace(CropDrag::Start{.frame = m_layout.frame,
                                   .image = m_layout.image,
                                   .handle = HandleAt(event->pos()),
                                   .pointer = event->pos(),
                                   .keepsRatio = m_keptRatio || event->modifiers().testFlag(Qt::ShiftModifier),
                                   .scale = m_layout.scale,
                                   .ratio = m_keptRatio ? float(RatioOrientedLike(m_layout.frame, *m_keptRatio)) : 0});
    update();
}

void CropOverlay::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_straightenLine) {
        m_straightenLine->setP2(event->pos());
        update();
    } else if (m_drag) {
        // The handle is the one pressed, even when the pointer has left it. Only outside the frame
        // does the position still matter, as it picks the quarter.
        ShowCursor(m_drag->Handle(), event->pos());
        emit Dragged(m_drag->DragTo(event->pos()));
    }
}

void CropOverlay::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_straightenLine) {
        // A click draws no line, and leaves the angle alone.
        const QLineF line(m_straightenLine->p1(), event->pos());
        emit Straightened(line.isNull() ? m_layout.frame.angle : StraightenedAngle(m_layout.frame.angle, line));
        ShowCursor(HandleAt(event->pos()), event->pos());
    } else if (IsDragging(CropHandle::Inside)) {
        // Sent after a press inside the frame even if the pointer never moved. Resizing and
        // turning end without a signal of their own; their last Dragged stands.
        emit Moved();
    }
    AbortDrag();
}

void CropOverlay::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // The base class would treat this as another press. Without that no drag begins, and the
    // release that follows emits nothing.
    if (event->modifiers() == Qt::NoModifier)
        emit DoubleClicked();
}
