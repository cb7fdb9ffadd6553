#pragma once

class QPainter;
class ToneCurveModel;

/// The edge of the unit square on the curve canvas, the frame around it, and the edge of the whole, in pixels.
inline constexpr int kCurvePlotSize = 180;
inline constexpr int kCurveFrame = 2;
inline constexpr int kCurveCanvasSize = kCurvePlotSize + 2 * kCurveFrame;

struct CurveView {
    int channel = 0;   ///< Drawn in front, with its points. Behind the master curve stand the modified colour curves.
    bool mono = false; ///< There are no colour curves.
    bool flipped = false;
};

/// Draws the whole canvas: grid, curves, points and frame.
void PaintCurveCanvas(QPainter& painter, const ToneCurveModel& model, const CurveView& view);
