#include "look/ui/tonecurve/CurvePainter.h"

#include "look/curves/ToneCurveModel.h"

#include <QPainter>

namespace {

constexpr QRgb kBackground = qRgb(57, 57, 57);
constexpr QRgb kGrid = qRgb(72, 72, 72);
/// Lighter than the primaries, of which blue would vanish on the background.
constexpr std::array kChannelColors{qRgb(255, 255, 255), qRgb(255, 72, 72), qRgb(64, 220, 88), qRgb(84, 140, 255)};
constexpr int kGridCells = 4;
constexpr double kPointRadius = 3;
constexpr double kSelectedPointRadius = 5;

QPointF ModelToWidget(float x, float y)
{
    return {kCurveFrame + std::clamp(x, 0.0F, 1.0F) * kCurvePlotSize,
            kCurveFrame + (1 - std::clamp(y, 0.0F, 1.0F)) * kCurvePlotSize};
}

template <typename Curve>
QPolygonF Sample(Curve curve)
{
    QPolygonF line;
    for (int i = 0; i < kCurvePlotSize; ++i) {
        const float x = float(i) / (kCurvePlotSize - 1);
        line << ModelToWidget(x, curve(x));
    }
    return line;
}

void PaintGrid(QPainter& painter)
{
    painter.fillRect(0, 0, kCurveCanvasSize, kCurveCanvasSize, kBackground);
    for (int i = 0; i <= kGridCells; ++i) {
        const int position = kCurveFrame - 1 + i * (kCurvePlotSize / kGridCells);
        painter.fillRect(position, 0, 2, kCurveCanvasSize, kGrid);
        painter.fillRect(0, position, kCurveCanvasSize, 2, kGrid);
    }
    painter.setPen(QPen(QColor(Qt::black), kCurveFrame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(1, 1, kCurveCanvasSize - kCurveFrame, kCurveCanvasSize - kCurveFrame);
    painter.setPen(kGrid);
    painter.drawLine(ModelToWidget(0, 0), ModelToWidget(1, 1));
}

void PaintCurve(QPainter& painter, const ToneCurveModel& model, int channel, double width)
{
    painter.setPen(QPen(QColor(kChannelColors[channel]), width));
    painter.drawPolyline(Sample([&](float x) { return model.CurveValue(channel, x); }));
}

void PaintPoints(QPainter& painter, const ToneCurveModel& model, int channel)
{
    painter.setPen(Qt::white);
    for (const auto& [x, y] : model.Points(channel)) {
        const bool selected = model.IsSelected(channel, x);
        const double radius = selected ? kSelectedPointRadius : kPointRadius;
        painter.setBrush(selected ? QBrush() : QBrush(Qt::white));
        painter.drawEllipse(ModelToWidget(x, y), radius, radius);
    }
}

} // namespace

void PaintCurveCanvas(QPainter& painter, const ToneCurveModel& model, const CurveView& view)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (view.flipped) {
        painter.translate(kCurveCanvasSize, kCurveCanvasSize);
        painter.rotate(180);
    }
    PaintGrid(painter);

    if (view.channel == kMasterCurve && !view.mono) {
        for (int channel = kToneCurveChannels - 1; channel > kMasterCurve; --channel) {
            if (model.IsChannelModified(channel))
                PaintCurve(painter, model, channel, 1);
        }
    }
    PaintCurve(painter, model, view.channel, 2);
    if (model.HasAdjustments(view.channel)) {
        painter.setPen(QPen(QColor(kChannelColors[view.channel]), 2, Qt::DotLine, Qt::RoundCap));
        painter.drawPolyline(Sample([&](float x) { return model.Evaluate(view.channel, x); }));
    }
    PaintPoints(painter, model, view.channel);
}
