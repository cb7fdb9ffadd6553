#include "raw/develop/LensCorrection.h"

#include "raw/color/ColorTransfer.h"
#include "raw/demosaic/RawSamples.h"

namespace {

constexpr float kFittedZoom = 0.93F;

Vector2<float> CentreOf(const IntRect& rect)
{
    return {static_cast<float>(rect.Width()) / 2, static_cast<float>(rect.Height()) / 2};
}

float UnitRadius(const IntRect& rect)
{
    return static_cast<float>(std::max(std::min(rect.Width(), rect.Height()) - 1, 1)) / 2;
}

/// Four fifths of the zoom at which the corners and the middles of the edges would just show the picture's own.
float AutoZoom(const IntRect& imageRect, Vector2<float> centre, const std::function<float(float)>& factorAt)
{
    float largest = 0;
    for (const float dx : {centre.x, 0.0F, static_cast<float>(imageRect.Width() - 1) - centre.x}) {
        for (const float dy : {centre.y, 0.0F, static_cast<float>(imageRect.Height() - 1) - centre.y}) {
            if (dx != 0 || dy != 0)
                largest = std::max(largest, factorAt(std::hypot(dx, dy)));
        }
    }
    return largest > 0 ? 0.2F + 0.8F / largest : 1;
}

} // namespace

LensCorrection::LensCorrection(const IntRect& imageRect, Vector2<float> centre,
                               const std::function<float(float)>& factorAt, float zoom)
    : m_imageRect(imageRect), m_centre(centre)
{
    const float farthest = std::hypot(std::abs(centre.x) + imageRect.Width(), std::abs(centre.y) + imageRect.Height());
    m_factors.resize(static_cast<std::size_t>(farthest) + 2);
    for (std::size_t distance = 0; distance < m_factors.size(); ++distance) {
        // Far outside the frame that it was measured for, a polynomial may turn negative.
        const float factor = factorAt(static_cast<float>(distance));
        m_factors[distance] = (factor > 0 ? factor : 1) * zoom;
    }
}

LensCorrection LensCorrection::FromProfile(const LensProfile& profile, const IntRect& imageRect)
{
    const auto width = static_cast<float>(imageRect.Width());
    const auto height = static_cast<float>(imageRect.Height());
    const Vector2<float> centre(profile.centre.x * width, (height - width) / 2 + profile.centre.y * width);
    const auto factorAt = [&, unit = profile.scale * std::max(width, height)](float distance) {
        const float r2 = distance * distance / (unit * unit);
        return (((profile.k[3] * r2 + profile.k[2]) * r2 + profile.k[1]) * r2 + profile.k[0]) * profile.zoom;
    };
    const float zoom = profile.k[0] == 1 ? AutoZoom(imageRect, centre, factorAt) : 1;
    return {imageRect, centre, factorAt, zoom};
}

LensCorrection LensCorrection::FromSimpleModel(const SimpleLensModel& model, const IntRect& imageRect)
{
    return {imageRect, CentreOf(imageRect),
            [&, unit = UnitRadius(imageRect)](float distance) {
                const float r = distance / unit;
                return ((model.a * r + model.b) * r + model.c) * r + 1 - model.a - model.b - model.c;
            },
            model.zoom};
}

std::optional<LensCorrection> LensCorrection::For(const LensModel& model, const IntRect& sensorRect,
                                                  const IntRect& imageRect)
{
    if (const auto* profile = std::get_if<LensProfile>(&model))
        return FromProfile(*profile, imageRect);
    if (const auto* simple = std::get_if<SimpleLensModel>(&model))
        return FromSimpleModel(*simple, imageRect);
    if (const auto* points = std::get_if<LensPointPairs>(&model)) {
        if (const std::optional<SimpleLensModel> fitted = FitFromPoints(*points, sensorRect))
            return FromSimpleModel(*fitted, imageRect);
    }
    return std::nullopt;
}

std::optional<SimpleLensModel> LensCorrection::FitFromPoints(const LensPointPairs& points, const IntRect& sensorRect)
{
    const std::size_t count = std::min(points.distorted.size(), points.corrected.size());
    if (count < 3)
        return std::nullopt;

    const auto radius = [centre = CentreOf(sensorRect), unit = UnitRadius(sensorRect)](Vector2<float> point) {
        return std::hypot<double>(point.x - centre.x, point.y - centre.y) / unit;
    };
    RawMatrix3d normal;
    RawMatrix<double, 3, 1> rightSide;
    for (std::size_t i = 0; i < count; ++i) {
        const double r = radius(points.corrected[i]);
        const RawMatrix<double, 3, 1> terms{{r * r * r - 1, r * r - 1, r - 1}};
        normal = normal + terms * terms.Transposed();
        rightSide = rightSide + terms * (radius(points.distorted[i]) / r - 1);
    }
    const RawMatrix<double, 3, 1> solution = LeastSquaresColorMatrix(normal) * rightSide;
    if (!solution.IsFinite())
        return std::nullopt;
    const auto [a, b, c] = solution.values;
    return SimpleLensModel{static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), kFittedZoom};
}

Vector2<float> LensCorrection::SourceOf(int x, int y) const
{
    const float dx = static_cast<float>(x) - m_centre.x;
    const float dy = static_cast<float>(y) - m_centre.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    const int below = static_cast<int>(distance);
    const float factor =
        m_factors[below] + (distance - static_cast<float>(below)) * (m_factors[below + 1] - m_factors[below]);
    return {m_centre.x + dx * factor, m_centre.y + dy * factor};
}

IntRect LensCorrection::SourceRectFor(const IntRect& area) const
{
    // The mapping is smooth, so the outline of the area bounds its inside.
    IntRect bounds;
    const auto include = [&](int x, int y) {
        const Vector2<float> p = m_imageRect.NearestInside(SourceOf(x, y));
        const Vector2<int> pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        bounds = bounds.Union({pixel.x - 1, pixel.y - 1, pixel.x + 3, pixel.y + 3});
    };
    for (int x = area.left; x < area.right; ++x) {
        include(x, area.top);
        include(x, area.bottom - 1);
    }
    for (int y = area.top; y < area.bottom; ++y) {
        include(area.left, y);
        include(area.right - 1, y);
    }
    return bounds.Intersection(m_imageRect);
}

void LensCorrection::Apply(const OVImageBuffer& source, OVImageBuffer& destination) const
{
    if (!IsRgb16(source) || !IsRgb16(destination) || source.rect.IsEmpty())
        return;
    const IntRect area = destination.rect.Intersection(m_imageRect);
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint16_t* pixel = destination.At<std::uint16_t>(area.left, y);
        for (int x = area.left; x < area.right; ++x, pixel += kRgbChannels)
            SampleRawBilinearly(source, SourceOf(x, y), pixel);
    }
}
