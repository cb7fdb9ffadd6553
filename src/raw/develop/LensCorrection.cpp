/*
 * Corrects radial distortion by working backwards: for each output pixel it finds where in the
 * source picture its colour lies, and blends the neighbours there. For turns a lens model into a
 * function of the radius, which the constructor samples once into a table, so that the cost per
 * pixel does not depend on the model. SourceAt reads that table through FactorAt, and both Apply
 * and SourceRectFor go through SourceAt. A caller that holds only part of the picture can thus ask
 * SourceRectFor which source pixels Apply will need.
 */
#include "raw/develop/LensCorrection.h"

#include "raw/color/ColorTransfer.h"
#include "raw/demosaic/RawSamples.h"

namespace {

constexpr float kFittedZoom = 0.93F;
constexpr std::size_t kTableSize = 65536;

Vector2<double> CentreOf(const IntRect& rect)
{
    return {static_cast<double>(rect.Width()) / 2, static_cast<double>(rect.Height()) / 2};
}

// Half the shorter side, counted between pixel centres: 1499.5 for 4000 x 3000. The lower bound of
// 1 keeps the result at 0.5 or more, since radii are divided by it.
double UnitRadius(const IntRect& rect)
{
    return static_cast<double>(std::max(std::min(rect.Width(), rect.Height()) - 1, 1)) / 2;
}

/// Four fifths of the zoom at which the corners and the middles of the edges would just show the picture's own.
double AutoZoom(const IntRect& imageRect, Vector2<double> centre, double unit,
                const std::function<double(double)>& factorAt)
{
    // Stays 0 if the factor is positive at none of the eight points, and the zoom is then 1.
    double largest = 0;
    for (const double dx : {centre.x, 0.0, static_cast<double>(imageRect.Width() - 1) - centre.x}) {
        for (const double dy : {centre.y, 0.0, static_cast<double>(imageRect.Height() - 1) - centre.y}) {
            if (dx != 0 || dy != 0)
                largest = std::max(largest, factorAt(std::hypot(dx, dy) / unit));
        }
    }
    // Goes four fifths of the way from 1 to 1 / largest: a largest factor of 1.25 gives 0.2 + 0.64
    // = 0.84, where 0.8 would bring that point back to its own distance.
    return largest > 0 ? 0.2 + 0.8 / largest : 1;
}

} // namespace

// m_tableSteps is computed from m_tableRadius, so the latter must stay declared before it.
// `factorAt` is called only in here and not kept, which lets the factories pass lambdas that refer
// to their locals.
LensCorrection::LensCorrection(const IntRect& imageRect, Vector2<double> centre, double unit,
                               const std::function<double(double)>& factorAt, double zoom)
    : m_imageRect(imageRect), m_centre(centre), m_zoom(zoom),
      m_tableRadius(std::hypot(centre.x / unit, centre.y / unit) + 0.1),
      m_tableSteps(static_cast<double>(kTableSize) / (unit * m_tableRadius)), m_factors(kTableSize)
{
    // Entry 0 keeps its 0, which SourceAt takes as "leave the pixel where it is".
    double previous = 0;
    for (std::size_t i = 1; i < kTableSize; ++i) {
        const float factor = static_cast<float>(factorAt(static_cast<double>(i) / (kTableSize - 1) * m_tableRadius));
        m_factors[i] = factor;
        // A factor that is not positive counts as 1 here because SourceAt leaves such points in
        // place. The zoom is left out, as it scales all distances alike.
        const double distance = static_cast<double>(i) * (factor > 0 ? factor : 1);
        m_folds = m_folds || distance < previous;
        previous = distance;
    }
}

double LensCorrection::FactorAt(double distance) const
{
    // The table is read in steps of 1/65536 of the radius that it spans in steps of 1/65535, as the develop always
    // has: each distance is read 1/65535 of itself farther out.
    const double t = distance * m_tableSteps;
    // Written as a negation so that a NaN ends here too, before the conversion to an index.
    if (!(t > 0))
        return 0;
    if (t > kTableSize - 1)
        return m_factors.back();
    const auto below = static_cast<std::size_t>(t);
    const double fraction = t - static_cast<double>(below);
    const double lower = m_factors[below];
    // At t = 65535 exactly, `below` is the last entry and the fraction 0, so the entry after it is
    // not read.
    return fraction > 0 ? lower + fraction * (m_factors[below + 1] - lower) : lower;
}

LensCorrection LensCorrection::FromProfile(const LensProfile& profile, const IntRect& imageRect)
{
    const auto width = static_cast<double>(imageRect.Width());
    const auto height = static_cast<double>(imageRect.Height());
    // Both centre coordinates are in units of the width, the vertical one within a square of that
    // side laid over the picture's middle. For 6000 x 4000, a centre of (0.5, 0.5) gives y = -1000
    // + 3000 = 2000.
    const Vector2<double> centre(profile.centre.x * width, (height - width) / 2 + profile.centre.y * width);
    const double unit = profile.scale * std::max(width, height);
    const auto factorAt = [&](double r) {
        const double r2 = r * r;
        return (((profile.k[3] * r2 + profile.k[2]) * r2 + profile.k[1]) * r2 + profile.k[0]) * double{profile.zoom};
    };
    // A leading coefficient other than 1 turns the automatic zoom off.
    const double zoom = profile.k[0] == 1 ? AutoZoom(imageRect, centre, unit, factorAt) : 1;
    return {imageRect, centre, unit, factorAt, zoom};
}

LensCorrection LensCorrection::FromSimpleModel(const SimpleLensModel& model, const IntRect& imageRect)
{
    const double a = model.a;
    const double b = model.b;
    const double c = model.c;
    // The constant term makes the factor 1 at radius 1, so before the zoom, points half the
    // shorter side from the centre stay put. With b = -0.02 alone, the factor falls from 1.02 at
    // the centre to 1 there.
    return {imageRect, CentreOf(imageRect), UnitRadius(imageRect),
            [&](double r) { return ((a * r + b) * r + c) * r + 1 - a - b - c; }, model.zoom};
}

std::optional<LensCorrection> LensCorrection::For(const LensModel& model, const IntRect& sensorRect,
                                                  const IntRect& imageRect)
{
    if (const auto* profile = std::get_if<LensProfile>(&model))
        return FromProfile(*profile, imageRect);
    if (const auto* simple = std::get_if<SimpleLensModel>(&model))
        return FromSimpleModel(*simple, imageRect);
    if (const auto* points = std::get_if<LensPointPairs>(&model)) {
        // The points are measured against the sensor's rectangle, but the fitted model counts in
        // half the shorter side, so it also holds for a reduced picture.
        if (const std::optional<SimpleLensModel> fitted = FitFromPoints(*points, sensorRect))
            return FromSimpleModel(*fitted, imageRect);
    }
    return std::nullopt;
}

std::optional<SimpleLensModel> LensCorrection::FitFromPoints(const LensPointPairs& points, const IntRect& sensorRect)
{
    const std::size_t count = std::min(points.distorted.size(), points.corrected.size());
    // Three unknowns need at least three pairs; surplus points in the longer list are ignored.
    if (count < 3)
        return std::nullopt;

    const auto radius = [centre = CentreOf(sensorRect), unit = UnitRadius(sensorRect)](Vector2<float> point) {
        return std::hypot<double>(point.x - centre.x, point.y - centre.y) / unit;
    };
    RawMatrix3d normal;
    RawMatrix<double, 3, 1> rightSide;
    for (std::size_t i = 0; i < count; ++i) {
        const double r = radius(points.corrected[i]);
        // The model's factor less 1 is a (r^3 - 1) + b (r^2 - 1) + c (r - 1), which is linear in
        // the unknowns. The loop sums the normal equations for it. A pair whose corrected radius
        // is exactly 1 adds nothing, since its terms are all 0.
        const RawMatrix<double, 3, 1> terms{{r * r * r - 1, r * r - 1, r - 1}};
        normal = normal + terms * terms.Transposed();
        rightSide = rightSide + terms * (radius(points.distorted[i]) / r - 1);
    }
    const RawMatrix<double, 3, 1> solution = LeastSquaresColorMatrix(normal) * rightSide;
    // A corrected point right at the centre divides by zero above and is caught here.
    if (!solution.IsFinite())
        return std::nullopt;
    const auto [a, b, c] = solution.values;
    return SimpleLensModel{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), kFittedZoom};
}

Vector2<double> LensCorrection::SourceAt(int x, int y) const
{
    const double dx = x - m_centre.x;
    const double dy = y - m_centre.y;
    const double factor = FactorAt(std::sqrt(dx * dx + dy * dy));
    Vector2<double> source =
        factor > 0 ? Vector2<double>(m_centre.x + dx * factor, m_centre.y + dy * factor) : Vector2<double>(x, y);
    // A zoom below 1 draws sources towards the centre and so enlarges the picture: at 0.93, a
    // source 1000 pixels out moves to 930. Points that the factor left in place are zoomed as
    // well.
    if (m_zoom != 1) {
        source.x = m_centre.x + (source.x - m_centre.x) * m_zoom;
        source.y = m_centre.y + (source.y - m_centre.y) * m_zoom;
    }
    return source;
}

void LensCorrection::MapRow(int y, int left, int right, std::vector<Vector2<double>>& sources) const
{
    sources.resize(static_cast<std::size_t>(std::max(right - left, 0)));
    for (int x = left; x < right; ++x)
        sources[static_cast<std::size_t>(x - left)] = SourceAt(x, y);
}

IntRect LensCorrection::SourceRectFor(const IntRect& area) const
{
    // Where sources lie farther out the farther out their pixels lie, the outline of the area bounds its inside;
    // a model that folds back on itself is followed over every pixel.
    IntRect bounds;
    const auto include = [&](int x, int y) {
        const Vector2<double> p = m_imageRect.NearestInside(SourceAt(x, y));
        const Vector2<int> pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        // Right and bottom are exclusive: a source at x = 10.4 claims columns 9 to 12, though
        // Apply blends only 10 and 11.
        bounds = bounds.Union({pixel.x - 1, pixel.y - 1, pixel.x + 3, pixel.y + 3});
    };
    for (int y = area.top; y < area.bottom; ++y) {
        const bool edge = y == area.top || y == area.bottom - 1;
        // On inner rows the step leads from the first column straight to the last. It is at least
        // 1, or an area one pixel wide would loop forever.
        const int step = edge || m_folds ? 1 : std::max(area.Width() - 1, 1);
        for (int x = area.left; x < area.right; x += step)
            include(x, y);
    }
    return bounds.Intersection(m_imageRect);
}

void LensCorrection::Apply(const OVImageBuffer& source, OVImageBuffer& destination) const
{
    // Images of another format leave `destination` untouched, which is why CorrectLens widens
    // 8-bit ones first.
    if (!IsRgb16(source) || !IsRgb16(destination) || source.rect.IsEmpty())
        return;
    // The cast rounds towards zero, so negative coordinates need the correction: -0.5 becomes 0
    // and then -1.
    const auto floorOf = [](double v) {
        const auto below = static_cast<int>(v);
        return static_cast<double>(below) > v ? below - 1 : below;
    };
    const IntRect area = destination.rect.Intersection(m_imageRect);
    std::vector<Vector2<double>> sources;
    for (int y = area.top; y < area.bottom; ++y) {
        MapRow(y, area.left, area.right, sources);
        std::uint16_t* pixel = destination.At<std::uint16_t>(area.left, y);
        for (const Vector2<double>& position : sources) {
            // Weighted by the distances to the far neighbours; a whole coordinate takes one neighbour alone.
            const Vector2<double> p = source.rect.NearestInside(position);
            const int left = floorOf(p.x);
            const int top = floorOf(p.y);
            const int right = p.x > left ? left + 1 : left;
            const int bottom = p.y > top ? top + 1 : top;
            // At p.x = 10.25 the left neighbour weighs 11 - 10.25 = 0.75. On a whole coordinate
            // both neighbours are the same pixel, so nothing beyond the last column or row is
            // read.
            const double wx = left == right ? 1 : right - p.x;
            const double wy = top == bottom ? 1 : bottom - p.y;
            const std::uint16_t* upperLeft = source.At<std::uint16_t>(left, top);
            const std::uint16_t* upperRight = source.At<std::uint16_t>(right, top);
            const std::uint16_t* lowerLeft = source.At<std::uint16_t>(left, bottom);
            const std::uint16_t* lowerRight = source.At<std::uint16_t>(right, bottom);
            for (int c = 0; c < kRgbChannels; ++c) {
                const double value = wx * wy * upperLeft[c] + (1 - wx) * wy * upperRight[c] +
                                     wx * (1 - wy) * lowerLeft[c] + (1 - wx) * (1 - wy) * lowerRight[c];
                // The fraction is dropped, not rounded; CorrectLens relies on this floor when it
                // narrows back to 8 bits. The limit keeps a sum that rounding pushed above 65535
                // from overflowing the conversion.
                pixel[c] = static_cast<std::uint16_t>(std::min(value, 65535.0));
            }
            pixel += kRgbChannels;
        }
    }
}
