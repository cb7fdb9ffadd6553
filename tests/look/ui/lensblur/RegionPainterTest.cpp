#include "look/ui/lensblur/RegionPainter.h"
#include "look/lensblur/regions/RadialRegion.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

/// The region's edges as the editor draws them: each path twice, in the dark pen and then in the light one, where it
/// lies; the handles are left out of the comparison.
QImage EdgesOnly(QImage image, const QPolygonF& handles)
{
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QPointF& handle : handles)
        painter.drawEllipse(handle, 9, 9);
    return image;
}

} // namespace

TEST(RegionPainter, StrokesEachEdgeTwiceOnTheSamePath)
{
    const IntRect image{0, 0, 400, 300};
    RadialRegion region;
    const RegionDrawing drawing = region.BuildGeometry(1, image);

    // The dashes of the outer edge are 10 long in the picture's units divided by the view scale, and at least 1.
    for (const auto& [viewScale, dash] : {std::pair(1.0, 10.0), {0.5, 20.0}, {2.0, 5.0}, {20.0, 1.0}}) {
        SCOPED_TRACE(viewScale);
        QImage drawn(400, 300, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::black);
        {
            QPainter painter(&drawn);
            painter.scale(viewScale, viewScale);
            RegionPainter(painter, Qt::white, image, float(viewScale)).DrawRegion(region, 1, RegionPart::None);
        }

        // c8 = 0.8 of white, c4 = half of that, each path in c4 and then in c8.
        QImage expected(drawn.size(), drawn.format());
        expected.fill(Qt::black);
        {
            QPainter painter(&expected);
            painter.scale(viewScale, viewScale);
            painter.setRenderHint(QPainter::Antialiasing);
            for (const auto& [path, dashed] : {std::pair(drawing.inner, false), {drawing.outer, true}}) {
                for (const QColor& color : {QColor(102, 102, 102), QColor(204, 204, 204)}) {
                    QPen pen(color, 0);
                    if (dashed)
                        pen.setDashPattern({dash, dash});
                    painter.strokePath(path, pen);
                }
            }
        }
        QPolygonF handles;
        for (const QPointF& handle : drawing.handles)
            handles << handle * viewScale;
        EXPECT_EQ(EdgesOnly(drawn, handles), EdgesOnly(expected, handles));
    }
}
