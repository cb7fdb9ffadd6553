/*
 * Turns mouse and number box input into edits of one channel of the model. A press selects or adds
 * a point, moves drag it, and the release emits AddUndoStep. Edits go through ReplaceSelected and
 * RemoveSelected, which repaint and emit curveChanged, while ReadOutSelection reports the selected
 * point to the boxes. Points are keyed by their x, so the selection is an x too, and moving a
 * point sideways means replacing its entry.
 */
#include "look/ui/tonecurve/CurveCanvas.h"

#include "look/ui/tonecurve/CanvasBar.h"
#include "look/ui/tonecurve/CurvePainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr float kHitRadius = 10;

float FromPercent(double percent)
{
    return float(percent / 100);
}

} // namespace

CurveCanvas::CurveCanvas(ToneCurveModel& model, bool mono, QWidget* parent)
    : QWidget(parent), m_model(model), m_mono(mono)
{
    setFixedSize(kCurveCanvasSize, kCurveCanvasSize);
    setMouseTracking(true);
}

void CurveCanvas::SetChannel(int channel)
{
    m_channel = channel;
    update();
}

void CurveCanvas::changeInput(double percent)
{
    if (!HasSelection())
        return;

    const double wanted = std::clamp(percent, 0.0, 100.0);
    double input = wanted;
    // If 40 is asked for and taken, 41 is tried and then 39; if both are occupied, the point stays
    // and the box is set back. The limits keep such a neighbour strictly between 0 and 100.
    if (IsTakenByAnother(FromPercent(wanted))) {
        if (wanted < 99 && !Points().contains(FromPercent(wanted + 1))) {
            input = wanted + 1;
        } else if (wanted > 1 && !Points().contains(FromPercent(wanted - 1))) {
            input = wanted - 1;
        } else {
            ReadOutSelection();
            return;
        }
    }
    if (FromPercent(input) != SelectedX())
        ReplaceSelected({FromPercent(input), Points().at(SelectedX())});
    // The box still shows what was entered, so a clamped or shifted value has to be reported back
    // to it.
    if (input != percent)
        ReadOutSelection();
}

void CurveCanvas::changeOutput(double percent)
{
    if (!HasSelection())
        return;

    const double output = std::clamp(percent, 0.0, 100.0);
    ReplaceSelected({SelectedX(), FromPercent(output)});
    if (output != percent)
        ReadOutSelection();
}

void CurveCanvas::ReadOutSelection()
{
    if (HasSelection())
        emit mouseMoved(SelectedX(), Points().at(SelectedX()), true, false);
    else
        emit mouseMoved(0, 0, false, true);
}

bool CurveCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The hint looks at the widget's own position, also when the canvas is turned.
        QToolTip::showText(help->globalPos(),
                           PointAt(help->pos()) ? tr("Drag this point to reposition it or to remove it from the curve")
                                                : tr("Add or remove control points to shape the custom curve"));
        return true;
    }
    // Without a selection the boxes follow the hovering pointer, so they are blanked when it
    // leaves.
    if (event->type() == QEvent::Leave && !HasSelection())
        ReadOutSelection();
    return QWidget::event(event);
}

void CurveCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }

    const QPoint position = Upright(event->pos());
    if (const std::optional<float> x = PointAt(position)) {
        m_model.SelectPoint(m_channel, *x);
        // Keeping this distance stops the point from jumping under the pointer at the first move.
        m_grabOffset = QPoint(int(width() * *x - position.x()), int(height() * (1 - Points().at(*x)) - position.y()));
        update();
    } else if (std::ssize(Points()) < kMaxCurvePoints) {
        m_grabOffset = {};
        // ReplaceSelected removes the selected point, so the old selection must be dropped first
        // or adding a point would delete another one.
        m_model.SelectPoint(m_channel, ToneCurveModel::kNoSelection);
        ReplaceSelected(ToModel(position));
    } else {
        return;
    }
    m_dragging = true;
    // Decided once per press, after the selection is set. A new point that lies outside all the
    // others counts as an end point as well.
    m_endPointDrag = SelectedX() == Points().begin()->first || SelectedX() == Points().rbegin()->first;
    ReadOutSelection();
}

void CurveCanvas::mouseMoveEvent(QMouseEvent* event)
{
    QToolTip::hideText();
    // The sign of the horizontal movement: -1, 0 or 1. The last position is stored on every move,
    // dragging or not, so that a drag's first step compares with a recent one.
    const int direction = std::clamp(event->globalX() - std::exchange(m_lastPointerX, event->globalX()), -1, 1);
    const QPoint position = Upright(event->pos());
    const bool inside = rect().contains(position);

    // An end point that is pulled outside stays on the edge. Another point is removed there, but
    // m_dragging stays set, so DragTo can put it back when the pointer returns.
    if (m_dragging && (inside || m_endPointDrag))
        DragTo(position, inside ? direction : 0);
    else if (m_dragging)
        RemoveSelected();

    if (!HasSelection()) {
        const auto along = [](int pixels) { return std::clamp(float(pixels) / kCurvePlotSize, 0.0F, 1.0F); };
        // Read where the pointer stands on the widget, also when the canvas is turned.
        const QPoint hover = event->pos();
        emit mouseMoved(along(hover.x() - kCurveFrame), along(kCurvePlotSize + kCurveFrame - hover.y()), inside, true);
    }
    setCursor(m_dragging || PointAt(position) ? Qt::CrossCursor : Qt::ArrowCursor);
}

void CurveCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // The left button is still held if another one was released, and then the drag goes on.
    if (event->buttons().testFlag(Qt::LeftButton) || !std::exchange(m_dragging, false))
        return;
    if (!m_endPointDrag && !rect().contains(event->pos()))
        RemoveSelected();
    emit AddUndoStep();
}

void CurveCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintCurveCanvas(painter, m_model, {m_channel, m_mono, CanvasBar::IsFlipped()});
}

QPoint CurveCanvas::Upright(QPoint position) const
{
    // On the canvas of 184 pixels bottomRight is (183, 183), so (10, 20) becomes (173, 163). A
    // second turn gives the first position back.
    return CanvasBar::IsFlipped() ? rect().bottomRight() - position : position;
}

CurvePoint CurveCanvas::ToModel(QPoint position) const
{
    // Widget y grows downwards and curve y upwards: pixel (46, 46) of 184 becomes (0.25, 0.75).
    return {std::clamp(float(position.x()) / width(), 0.0F, 1.0F),
            std::clamp(float(height() - position.y()) / height(), 0.0F, 1.0F)};
}

std::optional<float> CurveCanvas::PointAt(QPoint position) const
{
    std::optional<float> nearest;
    float reach = kHitRadius;
    for (const auto& [x, y] : Points()) {
        const float distance = std::hypot(width() * x - position.x(), (1 - y) * height() - position.y());
        // The reach shrinks to each nearer point found; a point exactly 10 pixels away is not hit.
        if (distance < reach) {
            nearest = x;
            reach = distance;
        }
    }
    return nearest;
}

void CurveCanvas::DragTo(QPoint position, int direction)
{
    const CurvePoint point = ToModel(position + m_grabOffset);
    if (!IsTakenByAnother(point.x)) {
        ReplaceSelected(point);
        ReadOutSelection();
    } else if (direction != 0) {
        // Two points cannot share an input, so the pointer hops over the other one.
        QCursor::setPos(QCursor::pos() + QPoint(direction, 0));
    }
}

void CurveCanvas::ReplaceSelected(CurvePoint point)
{
    // The old entry must go first, since setting a point at another x would leave it in the map.
    if (HasSelection())
        m_model.RemovePoint(m_channel, false, SelectedX());
    m_model.SetPoint(m_channel, point);
    m_model.SelectPoint(m_channel, point.x);
    update();
    emit curveChanged();
}

void CurveCanvas::RemoveSelected()
{
    if (!HasSelection())
        return;
    m_model.RemovePoint(m_channel, true, SelectedX());
    update();
    emit curveChanged();
    ReadOutSelection();
}
