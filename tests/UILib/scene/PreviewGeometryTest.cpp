#include "UILib/scene/preview/PreviewViewport.h"

#include <gtest/gtest.h>

TEST(PreviewGeometryTest, FitKeepsAMarginAndNeverEnlarges)
{
    const QRect area(100, 0, 1050, 850);
    EXPECT_DOUBLE_EQ(PreviewGeometry::Fit({4000, 2000}, area, 1).scale, 0.25);
    EXPECT_EQ(PreviewGeometry::Fit({4000, 2000}, area, 1).position, QPointF(124, 174));
    EXPECT_DOUBLE_EQ(PreviewGeometry::Fit({100, 100}, area, 2).scale, 0.5);
    EXPECT_GT(PreviewGeometry::Fit({100, 100}, {0, 0, 10, 10}, 1).scale, 0);
}

TEST(PreviewGeometryTest, PanningLeavesAtMostATwentiethEmpty)
{
    const QRect area(100, 0, 1000, 800);
    EXPECT_EQ((PreviewGeometry{{900, 0}, 1}.Bounded({3000, 400}, area).position), QPointF(150, 200));
    EXPECT_EQ((PreviewGeometry{{-9000, 0}, 1}.Bounded({3000, 400}, area).position), QPointF(-1950, 200));
}

TEST(PreviewGeometryTest, TheZoomHasLimits)
{
    EXPECT_TRUE((PreviewGeometry{{}, 50}.IsWithinLimits({20, 20})));
    EXPECT_FALSE((PreviewGeometry{{}, 50.01}.IsWithinLimits({20, 20})));
    EXPECT_TRUE((PreviewGeometry{{}, 0.5}.IsWithinLimits({20, 20})));
    EXPECT_FALSE((PreviewGeometry{{}, 0.5}.IsWithinLimits({19, 20})));
}

TEST(PreviewViewportTest, TheWholeImageIsAskedForInWholeLogicalPixelsTimesTheRatio)
{
    struct Case {
        QSize image;
        PreviewGeometry geometry;
        QRect area;
        double pixelRatio;
        QSize size;
        JobKind kind;
    };
    const Case cases[] = {
        {{1200, 800}, {{10, 10}, 0.25}, {0, 0, 400, 300}, 2, {600, 400}, JobKind::Preview},
        // As displayed, 866.67 wide: the part pixel is dropped, not rounded up.
        {{1600, 1200}, {{66, 25}, 650 / 1200.0}, {0, 0, 1000, 700}, 1, {866, 650}, JobKind::Preview},
        // Zoomed in, behind the part in view: fitted to the area (400 x 266.67 taken to 400 x 267), then doubled.
        {{1200, 800}, {{-400, -200}, 2}, {0, 0, 400, 300}, 2, {800, 534}, JobKind::FitPreview},
        // Enlarged on the screen: never more than the image has.
        {{100, 80}, {{50, 50}, 2}, {0, 0, 400, 300}, 1, {100, 80}, JobKind::FitPreview},
        // A ratio of 1.5 still gets a picture for every device pixel.
        {{1000, 800}, {{0, 0}, 0.5}, {0, 0, 600, 500}, 1.5, {750, 600}, JobKind::Preview},
    };
    for (const Case& c : cases) {
        const MediaCacheJob job = PreviewViewport{c.image, c.geometry, c.area, c.pixelRatio}.WholeImageJob();
        EXPECT_EQ(job.size, c.size) << c.image.width() << " at " << c.geometry.scale;
        EXPECT_EQ(job.kind, c.kind) << c.image.width() << " at " << c.geometry.scale;
    }
}

TEST(PreviewViewportTest, AsksForNoMorePixelsThanScreenOrImageHave)
{
    PreviewViewport viewport{{1200, 800}, {{10, 10}, 0.25}, {0, 0, 400, 300}, 2};
    EXPECT_FALSE(viewport.IsRegion());

    // Zoomed in, the part in view with a pixel to spare, in image pixels, asked for at twice its size.
    viewport.geometry = {{-400, -200}, 2};
    EXPECT_EQ(viewport.RegionJob().region, IntRect(200, 100, 401, 251));
    EXPECT_EQ(viewport.RegionJob().renderRect, IntRect(0, 0, 1200, 800));
    EXPECT_EQ(viewport.RegionJob().size, QSize(402, 302));

    viewport.geometry = {{-40, 0}, 0.375};
    const MediaCacheJob job = viewport.RegionJob();
    EXPECT_EQ(job.renderRect, IntRect(0, 0, 900, 600));
    // 106 .. 1174 in image pixels, at 0.375 truncated to 39 .. 440, then doubled.
    EXPECT_EQ(job.region, IntRect(78, 0, 880, 600));
    EXPECT_TRUE(viewport.CoveredBy(job).contains(QRectF(107, 0, 1066, 800)));
}
