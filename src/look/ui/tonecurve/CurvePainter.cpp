/*
 * Paints the canvas in layers: the grid, the curves with the current one last, the current
 * channel's points, and the frame. Curves and points both go through ModelToWidget, which maps the
 * unit square to pixels and makes the half turn, so they stay aligned. The steps share one painter
 * and leave their pen, brush and hints set, so each sets what it depends on after an earlier step.
 */
#include "look/ui/tonecurve/CurvePainter.h"

#include "look/curves/ToneCurveModel.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr QRgb kBackground = qRgb(57, 57, 57);
constexpr QRgb kGrid = qRgb(72, 72, 72);
// Indexed by channel, so the order must be that of the channels.
constexpr std::array kChannelColors{qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
constexpr int kGridCells = 4;
constexpr double kPointRadius = 3;
constexpr double kSelectedPointRadius = 5;

/// The pixel of a point of the unit square, kept off the outer frame. Turned by a half turn when the bars are flipped.
QPoint ModelToWidget(float x, float y, bool flipped)
{
    // The point (0, 0) lands on pixel (2, 182), or on (182, 2) when flipped; 0.5 lands on 92
    // either way.
    const double across =
        flipped ? kCurvePlotSize + kCurveFrame - double(x) * kCurvePlotSize : double(x) * kCurvePlotSize + kCurveFrame;
    const double down =
        flipped ? double(y) * kCurvePlotSize + kCurveFrame : kCurvePlotSize + kCurveFrame - double(y) * kCurvePlotSize;
    const auto pixel = [](double position) {
        // Rounds to the nearest pixel. The clamp to 2..182 holds a curve that leaves the unit
        // square at the edge of the plot.
        return std::clamp(int(std::floor(position + 0.5)), kCurveFrame, kCurveCanvasSize - kCurveFrame);
    };
    return {pixel(across), pixel(down)};
}

template <typename Curve>
QPolygon Sample(Curve curve, bool flipped)
{
    QPolygon line;
    for (int i = 0; i < kCurvePlotSize; ++i) {
        // Dividing by 179 makes the last of the 180 samples fall exactly on x = 1.
        const float x = float(i) / (kCurvePlotSize - 1);
        line << ModelToWidget(x, curve(x), flipped);
    }
    return line;
}

/// The one-pixel outline of the rectangle whose corners are `from` and `to`, both included.
void Outline(QPainter& painter, QPoint from, QPoint to)
{
    painter.drawPolygon(QPolygon({from, {to.x(), from.y()}, to, {from.x(), to.y()}}));
}

/// A 4 x 4 grid of double lines inside a frame.
void PaintGrid(QPainter& painter)
{
    painter.fillRect(0, 0, kCurveCanvasSize, kCurveCanvasSize, kBackground);
    painter.setPen(kGrid);
    const QPoint last(kCurveCanvasSize - 4, kCurveCanvasSize - 4);
    Outline(painter, {kCurveFrame, kCurveFrame}, last);
    for (int i = 1; i < kGridCells; ++i) {
        // For i = 1, q is 45: one rectangle ends at 46 and the other starts at 47, which makes the
        // double line in both directions. Their remaining sides fall on the frame drawn above.
        const int q = i * (kCurvePlotSize / kGridCells);
        Outline(painter, {kCurveFrame, kCurveFrame}, {q + 1, q + 1});
        Outline(painter, {q + 2, q + 2}, last);
    }
}

void PaintCurve(QPainter& painter, const ToneCurveModel& model, int channel, bool current, bool flipped)
{
    painter.setRenderHint(QPainter::Antialiasing, current);
    // A pen of width 0 is always one pixel wide in Qt, so the curves behind stay thinner than the
    // current one.
    painter.setPen(QPen(QColor(kChannelColors[channel]), current ? 2 : 0));
    painter.drawPolyline(Sample([&](float x) { return model.CurveValue(channel, x); }, flipped));
    // The solid line shows CurveValue and the dotted one Evaluate, which is left out when the
    // channel has no adjustments.
    if (current && model.HasAdjustments(channel)) {
        painter.setPen(QPen(QColor(kChannelColors[channel]), 2, Qt::DotLine));
        painter.drawPolyline(Sample([&](float x) { return model.Evaluate(channel, x); }, flipped));
    }
}

void PaintPoints(QPainter& painter, const ToneCurveModel& model, int channel, bool flipped)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    for (const auto& [x, y] : model.Points(channel)) {
        const bool selected = model.IsSelected(channel, x);
        const double radius = selected ? kSelectedPointRadius : kPointRadius;
        // Without a brush the selected point is a larger ring, through which the curve can be
        // seen.
        painter.setBrush(selected ? QBrush() : QBrush(Qt::white));
        painter.drawEllipse(QPointF(ModelToWidget(x, y, flipped)), radius, radius);
    }
}

/// Two black outlines around everything.
void PaintFrame(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);
    // The points may have left a white brush, with which drawPolygon would fill the whole canvas.
    painter.setBrush(Qt::NoBrush);
    Outline(painter, {1, 1}, {kCurveCanvasSize - 3, kCurveCanvasSize - 3});
    Outline(painter, {0, 0}, {kCurveCanvasSize - 2, kCurveCanvasSize - 2});
}

} // namespace

void PaintCurveCanvas(QPainter& painter, const ToneCurveModel& model, const CurveView& view)
{
    const bool flipped = view.flipped;
    PaintGrid(painter);

    // The colour curves behind the master curve, which stands in front; a colour channel of its own stands alone.
    const int current = view.mono ? kMasterCurve : view.channel;
    for (int channel = kToneCurveChannels - 1; channel >= kMasterCurve; --channel) {
        const bool drawn =
            channel == current || (current == kMasterCurve && !view.mono && model.IsChannelModified(channel));
        if (!drawn)
            continue;
        // The diagonal comes just before the current curve, so it lies over the curves behind but
        // under the current one.
        if (channel == current) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(kGrid);
            painter.drawLine(ModelToWidget(0, 0, flipped), ModelToWidget(1, 1, flipped));
        }
        PaintCurve(painter, model, channel, channel == current, flipped);
    }
    PaintPoints(painter, model, current, flipped);
    PaintFrame(painter);
}
