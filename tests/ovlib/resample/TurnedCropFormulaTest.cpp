// The Lanczos scalers against their formulas written out step by step, slowly and plainly: for a turned crop, bilinear
// samples along the turned rows, Lanczos windows over them, then down the columns, each sum in single precision in the
// order of its taps; for a plain scale, the same windows over the source's own rows and columns.

#include "ovlib/resample/AxisKernel.h"
#include "ovlib/resample/ScaleCropAndRotate.h"
#include "ovlib/resample/ScaleImage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace OVImageUtils;
using Picture = Image<std::uint16_t>;

// The table has one entry more than steps, indices 0 to 8191. A distance just short of half a
// window can round up to the last one: 0.99999 x 8191 + 0.5 gives 8191. LanczosTable leaves that
// entry at zero.
constexpr int kTableSteps = 8191;

std::vector<float> LanczosTable()
{
    constexpr double kPi = 3.141592654;
    constexpr double kPiSquared = 9.869604403666765;
    std::vector<float> table(kTableSteps + 1);
    // The formula in the loop would divide zero by zero at the centre, so its limit is set by
    // hand.
    table[0] = 1;
    for (int i = 1; i < kTableSteps; ++i) {
        const auto x = double(float(i * kLanczosLobes / double(kTableSteps)));
        table[i] = float(std::sin(kPi * x) * kLanczosLobes * std::sin(kPi * x / kLanczosLobes) / (x * kPiSquared * x));
    }
    return table;
}

// The window's width in source pixels, even so that it has the same reach on both sides. Enlarging
// keeps four taps; shrinking widens the window with the scale, so a product of 4.2 is rounded up
// to 5 and then made 6. A window wider than the picture falls back to the largest even number that
// fits: 6 for a size of 7, 8 for a size of 8.
int Taps(float scale, int size)
{
    if (scale < 1)
        return 4;
    int taps = int(std::ceil(float(2 * kLanczosLobes - 2) * scale));
    taps += taps % 2;
    return taps > size ? size - 1 + (size - 1) % 2 : taps;
}

/// The weights of one axis: for each output pixel, where its window starts in the straightened picture and what its
/// taps weigh there, reflected at the picture's edges.
struct Windows {
    int taps = 0;
    // Entry n of both vectors belongs to output pixel first + n, so they are indexed from the
    // tile's edge and not by the pixel's own coordinate.
    std::vector<int> starts;
    std::vector<std::vector<float>> weights;
};

// Centres are mapped onto centres. With a picture of 100 stretched to 0..200 the scale is 0.5 and
// the centres are 49.5 and 99.5, so pixel 0 lies at p = -0.25. Its four taps are -2 to 1, and the
// window kept inside the picture starts at 0. The scale comes from the whole destination, never
// from the tile, or neighbouring tiles would not meet.
Windows WindowsAlong(int first, int end, int pictureSize, int destFirst, int destEnd, int areaFirst, int areaEnd)
{
    static const std::vector<float> table = LanczosTable();
    const float scale = float(pictureSize) / float(destEnd - destFirst);
    const float destCentre = float(destFirst) + float(destEnd - 1 - destFirst) * 0.5F;
    const float pictureCentre = float(pictureSize - 1) * 0.5F;

    Windows windows;
    windows.taps = Taps(scale, pictureSize);
    const int taps = windows.taps;
    const auto half = float(taps / 2);
    for (int x = first; x < end; ++x) {
        const float p = (float(x) - destCentre) * scale + pictureCentre;
        const int f = int(std::ceil(p - half));
        const int start = f < 0 ? 0 : std::min(f, pictureSize - taps);
        std::vector<float> slots(taps);
        for (int k = f; k < f + taps; ++k) {
            const float distance = std::abs(p - float(k));
            // When p is a whole number the first tap lies exactly half a window away and weighs
            // nothing. The check also keeps the table index from passing the last entry.
            if (distance >= half)
                continue;
            // Taps outside fold back about the edge pixel, which is not repeated. In the example
            // of pixel 0, taps -2 and -1 land on columns 2 and 1, so slot 1 collects the weights
            // at distances 0.75 and 1.25. At the far end of a picture of 100, tap 100 folds to 98.
            // Hence the addition: a slot may receive two taps.
            const int column = k < 0 ? -k : k >= pictureSize ? 2 * (pictureSize - 1) - k : k;
            slots.at(column - start) += table[int(std::floor(distance * kTableSteps / half + 0.5F))];
        }
        // Dividing by the sum makes the weights add up to one but for rounding, so an even surface
        // keeps its value. It has to follow the folding, since the folded taps are part of the
        // sum.
        float sum = 0;
        for (const float slot : slots)
            sum += slot;
        for (float& slot : slots)
            slot /= sum;
        windows.weights.push_back(slots);
        // The window as the scaler places it within the area; the weights were made for the one within the picture.
        windows.starts.push_back(std::clamp(f, areaFirst, areaEnd - taps));
        // If the area forced the window elsewhere, each weight would meet a pixel it was not made
        // for. Equality shows that AreaFor left enough room for this pixel.
        EXPECT_EQ(windows.starts.back(), start) << "at " << x;
    }
    return windows;
}

/// The windows of a plain scale along one axis: `sourceRect` stretched onto `destRect`, the taps within the source
/// image, reflected at its edges.
Windows ScaledWindows(int first, int end, int sourceFirst, int sourceEnd, int destFirst, int destEnd, int imageFirst,
                      int imageEnd)
{
    static const std::vector<float> table = LanczosTable();
    const float scale = float(sourceEnd - sourceFirst) / float(destEnd - destFirst);
    const float destCentre = float(destFirst) + float(destEnd - destFirst - 1) * 0.5F;
    const float sourceCentre = float(sourceFirst) + float(sourceEnd - sourceFirst - 1) * 0.5F;

    Windows windows;
    // The limit on the taps is the image's extent and not that of the source rectangle, since a
    // window may reach beyond the rectangle as long as it stays in the image.
    windows.taps = Taps(scale, imageEnd - imageFirst);
    const int taps = windows.taps;
    const auto half = float(taps / 2);
    for (int x = first; x < end; ++x) {
        const float p = (float(x) - destCentre) * scale + sourceCentre;
        const int f = int(std::ceil(p - half));
        const int start = f < imageFirst ? imageFirst : std::min(f, imageEnd - taps);
        std::vector<float> slots(taps);
        for (int k = f; k < f + taps; ++k) {
            const float distance = std::abs(p - float(k));
            if (distance >= half)
                continue;
            // As in WindowsAlong, but the image need not start at zero: with imageFirst at 10, tap
            // 8 folds to 12.
            const int column = k < imageFirst ? 2 * imageFirst - k : k >= imageEnd ? 2 * (imageEnd - 1) - k : k;
            slots.at(column - start) += table[int(std::floor(distance * kTableSteps / half + 0.5F))];
        }
        float sum = 0;
        for (const float slot : slots)
            sum += slot;
        for (float& slot : slots)
            slot /= sum;
        windows.weights.push_back(slots);
        windows.starts.push_back(start);
    }
    return windows;
}

/// The part of the straightened picture that a tile needs: its columns and rows mapped, grown by the Lanczos margin,
/// kept inside the picture, and at least a window wide.
IntRect AreaFor(const IntRect& tile, const IntRect& picture, const IntRect& destRect)
{
    // The start is cut towards zero and the end rounded up. For a picture of 100 shown on 0..200,
    // a tile from 50 to 60 maps to 24.75 and 29.75, giving 24 to 30.
    const auto mapped = [](int first, int end, int pictureSize, int destFirst, int destEnd) {
        const float scale = float(pictureSize) / float(destEnd - destFirst);
        const float destCentre = float(destFirst) + float(destEnd - 1 - destFirst) * 0.5F;
        const float pictureCentre = float(pictureSize - 1) * 0.5F;
        return std::pair(int((float(first) - destCentre) * scale + pictureCentre),
                         int(std::ceil((float(end) - destCentre) * scale + pictureCentre)));
    };
    const auto [left, right] = mapped(tile.left, tile.right, picture.right, destRect.left, destRect.right);
    const auto [top, bottom] = mapped(tile.top, tile.bottom, picture.bottom, destRect.top, destRect.bottom);
    const int tapsX = Taps(float(picture.right) / float(destRect.Width()), picture.right);
    const int tapsY = Taps(float(picture.bottom) / float(destRect.Height()), picture.bottom);
    // Both axes share the margin of the wider window. Four taps give 3, which turns 24 to 30 into
    // 21 to 33.
    const int margin = std::max(tapsX, tapsY) / 2 + 1;
    IntRect area = IntRect(left, top, right, bottom).Expanded(margin).Intersection(picture);
    // The shortfall is added on both sides because one of them may be cut off again at the edge.
    // An area of 0 to 7 that needs ten taps grows to -3 to 10 and is cut to 0 to 10, just wide
    // enough.
    area = area.Expanded(std::max(tapsX - area.Width(), 0), std::max(tapsY - area.Height(), 0)).Intersection(picture);
    return area;
}

/// Where pixel (i, j) of the straightened picture lies in the image, all in single precision: the grid of the whole
/// picture, from the outer corner TL of its area and the steps across and down to the corners TR and BL.
Vector2<float> GridAt(const CropAndRotationParameters& crop, const IntRect& image, int i, int j)
{
    const float w = float(image.Width()), h = float(image.Height());
    const IntRect picture = crop.getFinalRect(image);
    const int fw = picture.Width(), fh = picture.Height();
    // The crop's edges are fractions of the image: left 0.1 and right 0.85 of 320 pixels give a
    // centre at 152.
    const float cx = (crop.right * w + crop.left * w) * 0.5F;
    const float cy = (crop.bottom * h + crop.top * h) * 0.5F;
    const float fcx = float(fw - 1) * 0.5F, fcy = float(fh - 1) * 0.5F;
    // The area, whose centre P lies at (dx, dy) from the picture's, is the whole picture {0, 0, fw, fh}.
    const float dx = (0 + float(fw - 1) * 0.5F) - fcx, dy = (0 + float(fh - 1) * 0.5F) - fcy;
    // The sine is taken of the negated angle. At 90 degrees a step to the right in the
    // straightened picture becomes (0, -1), a step up in the image.
    const float u = std::cos(crop.angle * 0.017453292F), v = std::sin(crop.angle * (-0.017453292F));
    const auto rotation = [&](float x, float y) { return Vector2<float>(u * x - v * y, v * x + u * y); };
    // With the area being the whole picture, dx and dy are zero and p is the crop's centre.
    const Vector2<float> p = Vector2<float>(cx, cy) + rotation(dx, dy);
    const float hw = float(fw) * 0.5F, hh = float(fh) * 0.5F;
    const Vector2<float> tl = p + rotation(-hw, -hh), tr = p + rotation(hw, -hh), bl = p + rotation(-hw, hh);
    // Apart from rounding this is the turned unit step (u, v). Taking it from the corners rounds
    // differently, and the error grows with i, so the order of these operations is part of the
    // formula.
    const Vector2<float> across((tr.x - tl.x) / float(fw), (tr.y - tl.y) / float(fw));
    const Vector2<float> down((bl.x - tl.x) / float(fh), (bl.y - tl.y) / float(fh));
    const Vector2<float> rowStart(tl.x + float(j) * down.x, tl.y + float(j) * down.y);
    return {rowStart.x + float(i) * across.x, rowStart.y + float(i) * across.y};
}

/// Bilinear, with the base pixel kept inside the source so that the values go on in a straight line beyond it: the
/// four terms, each (sample x weight across) x weight down, added in order.
float Bilinear(const Picture& source, Vector2<float> at, int channel)
{
    const IntRect rect = source.rect;
    // The base pixel stops one short of the last, so that its right neighbour exists. With the
    // right edge at 320, a position of 321.5 has base 318, fx = 3.5 and gx = -2.5; samples of 100
    // and 110 then give 135, the slope carried on. The source must be at least two pixels wide and
    // high, as std::clamp needs bounds in order.
    const int x0 = std::clamp(int(std::floor(at.x)), rect.left, rect.right - 2);
    const int y0 = std::clamp(int(std::floor(at.y)), rect.top, rect.bottom - 2);
    const float fx = at.x - float(x0);
    const float fy = at.y - float(y0);
    const float gx = float(x0 + 1) - at.x;
    const float gy = float(y0 + 1) - at.y;
    const auto p = [&](int x, int y) { return float(source.At(x, y)[channel]); };
    return p(x0, y0) * gx * gy + p(x0 + 1, y0) * fx * gy + p(x0, y0 + 1) * gx * fy + p(x0 + 1, y0 + 1) * fx * fy;
}

// Straightens the area's rows by bilinear samples, filters each row to the tile's columns, then
// filters down. `image` gives the geometry of the turn, while `source` needs to hold only the
// pixels around the tile.
Picture Formula(const Picture& source, const IntRect& tile, const IntRect& destRect,
                const CropAndRotationParameters& crop, const IntRect& image)
{
    const IntRect picture = crop.getFinalRect(image);
    const IntRect area = AreaFor(tile, picture, destRect);
    const Windows columns =
        WindowsAlong(tile.left, tile.right, picture.right, destRect.left, destRect.right, area.left, area.right);
    const Windows rows =
        WindowsAlong(tile.top, tile.bottom, picture.bottom, destRect.top, destRect.bottom, area.top, area.bottom);
    const int channels = source.pixelStep;

    // The area's rows, each already filtered to the tile's columns.
    std::vector<std::vector<float>> across(area.Height());
    std::vector<float> row(std::size_t(area.Width()) * channels);
    for (int j = area.top; j < area.bottom; ++j) {
        for (int i = area.left; i < area.right; ++i) {
            for (int c = 0; c < channels; ++c)
                row[std::size_t(i - area.left) * channels + c] = Bilinear(source, GridAt(crop, image, i, j), c);
        }
        for (int x = 0; x < tile.Width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (int t = 0; t < columns.taps; ++t)
                    sum += columns.weights[x][t] * row[std::size_t(columns.starts[x] + t - area.left) * channels + c];
                // Samples are appended pixel by pixel and channel by channel, so index n here is
                // also index n in the finished row.
                across[j - area.top].push_back(sum);
            }
        }
    }

    Picture dest(source.organization, tile);
    for (int y = 0; y < tile.Height(); ++y) {
        for (std::size_t n = 0; n < std::size_t(tile.Width()) * channels; ++n) {
            float sum = rows.weights[y][0] * across[rows.starts[y] - area.top][n];
            for (int t = 1; t < rows.taps; ++t)
                sum += rows.weights[y][t] * across[rows.starts[y] + t - area.top][n];
            // The negative lobes can push a sum past either end, hence the limits. The half is
            // added in double precision: a sum just below 0.5 could round up to 1 in single
            // precision, and so become 1 instead of 0.
            dest.Row(tile.top + y)[n] = sum < 0 ? 0 : sum >= 32768 ? 32768 : std::uint16_t(double(sum) + 0.5);
        }
    }
    return dest;
}

/// Smooth slopes, hard edges and noise, as a photograph has them.
Picture Photograph(const IntRect& rect)
{
    Picture picture(PixelOrganization::RGB(), rect);
    // A fixed start and unsigned arithmetic that wraps give the same picture on each run, so a
    // failure can be repeated.
    std::uint32_t noise = 12345;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            noise = noise * 1664525 + 1013904223;
            // The top twelve bits, 0 to 4095, moved to -2048 to 2047. One draw serves a whole
            // pixel, so the first and third channels share their grain.
            const int grain = int(noise >> 20) - 2048;
            // A chequerboard of 23 x 17 fields, 0 or 20000: x = 22 is still in the first field of
            // its row, x = 23 in the next.
            const int edge = (x / 23 + y / 17) % 2 * 20000;
            std::ranges::copy(
                std::array{std::clamp(x * 90 + grain + 4000, 0, 32768), std::clamp(edge + 6000, 0, 32768),
                           std::clamp(int(16384 + 16000 * std::sin(x * 0.05 + y * 0.11)) + grain, 0, 32768)},
                picture.At(x, y));
        }
    }
    return picture;
}

TEST(TurnedCrop, FollowsItsFormulaOnEveryTileWithinOneCode)
{
    const IntRect small(0, 0, 320, 240);
    const struct {
        IntRect image;
        CropAndRotationParameters crop;
    } cases[] = {
        {small, {-7, 0.1F, 0.12F, 0.85F, 0.9F, true}},
        {small, {30, 0.05F, 0.05F, 0.95F, 0.95F, true}},
        {small, {0.5F, 0, 0, 1, 1, true}},
        {small, {-44, 0.3F, 0.2F, 0.7F, 0.8F, true}},
        {small, {12, 0.2F, 0.25F, 0.6F, 0.7F, true}},
        {small, {20, -0.1F, 0, 1.05F, 0.9F, true}},
        // Its turned corners reach far past the image, where small errors in the positions grow.
        {{0, 0, 1300, 900}, {10, 0.1F, 0.1F, 0.9F, 0.9F, true}},
    };
    // The far bounds are inclusive because the points tested are outer corners, which may lie on
    // the image's edge itself.
    const auto onTheImage = [](const IntRect& image, Vector2<float> p) {
        return p.x >= 0 && p.y >= 0 && p.x <= float(image.right) && p.y <= float(image.bottom);
    };
    int worst = 0;
    int pastTheImage = 0;
    for (const auto& [image, crop] : cases) {
        const Picture photograph = Photograph(image);
        const IntRect picture = crop.getFinalRect(image);
        // Adds at most one per case, when the bottom left or the top right corner of the
        // straightened picture falls outside.
        pastTheImage += !onTheImage(image, GridAt(crop, image, 0, picture.bottom)) ||
                        !onTheImage(image, GridAt(crop, image, picture.right, 0));
        // From shrinking about eightfold to enlarging, so that both branches of Taps are taken.
        for (const double factor : {0.12, 0.31, 0.5, 0.97, 1.6, 2.5}) {
            const IntRect destRect(0, 0, std::max(int(picture.Width() * factor), 3),
                                   std::max(int(picture.Height() * factor), 3));
            // Given as left, top, right and bottom. A destination 3 wide would make this 1 to 1,
            // an empty tile that the loop passes over.
            const IntRect middle =
                IntRect(destRect.Width() / 3, destRect.Height() / 4, destRect.Width() / 2, destRect.Height() / 2);
            const IntRect corner(std::max(destRect.right - 5, 0), std::max(destRect.bottom - 3, 0), destRect.right,
                                 destRect.bottom);
            for (const IntRect& tile : {destRect, middle, corner, IntRect(0, 0, 1, 1)}) {
                if (tile.IsEmpty())
                    continue;
                const IntRect area =
                    ScaleCropAndRotateImageInputAreaDesired(tile, destRect, InterpolationLanczosAdapt, crop, image);
                // The scaler is handed the area it asked for and not the photograph, so the
                // comparison also tests that the area is large enough.
                const Picture source(Picture(photograph, area).Clone());
                Picture scaled(photograph.organization, tile);
                ScaleCropAndRotateImage(scaled, source, destRect, InterpolationLanczosAdapt, crop, image);
                // A tile that needs nothing of the image has nothing to go on from, and stays black.
                Picture expected(photograph.organization, tile);
                expected.Fill(0);
                // Formula must not run on an empty source, where the clamp in Bilinear would have
                // its bounds the wrong way round.
                if (!area.IsEmpty())
                    expected = Formula(source, tile, destRect, crop, image);
                for (int y = tile.top; y < tile.bottom; ++y) {
                    for (std::size_t n = 0; n < scaled.Row(y).size(); ++n) {
                        const int difference = std::abs(int(scaled.Row(y)[n]) - int(expected.Row(y)[n]));
                        worst = std::max(worst, difference);
                        ASSERT_LE(difference, 1)
                            << crop.angle << " degrees on " << image.right << " x " << image.bottom << ", " << factor
                            << " times, tile at " << tile.left << "," << tile.top << ", pixel " << n / 3 << ", " << y;
                    }
                }
            }
        }
    }
    // Where a turned corner reaches past the image, its pixels come from values that go on beyond the edge.
    EXPECT_GE(pastTheImage, 3);
    RecordProperty("largest difference", worst);
}

// The counterpart of Formula without a turn: the windows read the source's samples directly, first
// across and then down.
Picture ScaledByFormula(const Picture& source, const IntRect& tile, const IntRect& sourceRect, const IntRect& destRect)
{
    // The edges at which windows stop and fold are those of the source passed in, which in the
    // test below is the requested area and not the whole photograph.
    const IntRect image = source.rect;
    const Windows columns = ScaledWindows(tile.left, tile.right, sourceRect.left, sourceRect.right, destRect.left,
                                          destRect.right, image.left, image.right);
    const Windows rows = ScaledWindows(tile.top, tile.bottom, sourceRect.top, sourceRect.bottom, destRect.top,
                                       destRect.bottom, image.top, image.bottom);
    const int channels = source.pixelStep;
    std::vector<std::vector<float>> across(image.Height());
    for (int y = image.top; y < image.bottom; ++y) {
        for (int x = 0; x < tile.Width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (int t = 0; t < columns.taps; ++t)
                    sum += float(source.At(columns.starts[x] + t, y)[c]) * columns.weights[x][t];
                across[y - image.top].push_back(sum);
            }
        }
    }
    Picture dest(source.organization, tile);
    for (int y = 0; y < tile.Height(); ++y) {
        for (std::size_t n = 0; n < std::size_t(tile.Width()) * channels; ++n) {
            float sum = rows.weights[y][0] * across[rows.starts[y] - image.top][n];
            for (int t = 1; t < rows.taps; ++t)
                sum += rows.weights[y][t] * across[rows.starts[y] + t - image.top][n];
            // Unlike in Formula, the half is added in single precision here.
            dest.Row(tile.top + y)[n] = sum < 0 ? 0 : sum < 32768 ? std::uint16_t(sum + 0.5F) : 32768;
        }
    }
    return dest;
}

TEST(LanczosScale, FollowsItsFormulaOnEveryTileWithinOneCode)
{
    const IntRect image(0, 0, 300, 200);
    const Picture photograph = Photograph(image);
    int worst = 0;
    // The third size shrinks across, 300 to 290, but enlarges down, 200 to 210, so its two axes
    // choose their taps by different branches.
    for (const IntRect& destRect :
         {IntRect(0, 0, 37, 25), IntRect(0, 0, 113, 77), IntRect(0, 0, 290, 210), IntRect(0, 0, 700, 450)}) {
        const IntRect middle(destRect.Width() / 3, destRect.Height() / 4, destRect.Width() / 2, destRect.Height() / 2);
        const IntRect corner(destRect.right - 4, destRect.bottom - 3, destRect.right, destRect.bottom);
        const IntRect last(destRect.right - 1, destRect.bottom - 1, destRect.right, destRect.bottom);
        for (const IntRect& tile : {destRect, middle, corner, last}) {
            const IntRect area = ScaleImageInputAreaDesired(tile, image, destRect, InterpolationLanczosAdapt);
            const Picture source(Picture(photograph, area).Clone());
            Picture scaled(photograph.organization, tile);
            // The full image is passed as the source rectangle although the source holds only the
            // area; scale and centres depend on the full one, and the area's own size would shift
            // each pixel.
            ScaleImage(scaled, source, image, destRect, InterpolationLanczosAdapt);
            const Picture expected = ScaledByFormula(source, tile, image, destRect);
            for (int y = tile.top; y < tile.bottom; ++y) {
                for (std::size_t n = 0; n < scaled.Row(y).size(); ++n) {
                    const int difference = std::abs(int(scaled.Row(y)[n]) - int(expected.Row(y)[n]));
                    worst = std::max(worst, difference);
                    ASSERT_LE(difference, 1) << destRect.Width() << " wide, tile at " << tile.left << "," << tile.top
                                             << ", pixel " << n / 3 << ", " << y;
                }
            }
        }
    }
    RecordProperty("largest difference", worst);
}

} // namespace
