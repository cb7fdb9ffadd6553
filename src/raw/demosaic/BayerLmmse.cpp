/*
 * Estimates green from the difference between green and red or blue, which varies more smoothly
 * than the colours themselves. Samples are loaded into padded float planes, and differences are
 * taken and smoothed along rows and along columns. Each axis blends its raw and smooth difference
 * by their local variances, and the two axes are then merged according to their expected errors.
 * Red and blue follow from the finished green, median passes calm the colour differences, and only
 * the interpolated channels are written back. Run keeps the steps in this order because each one
 * reads the planes filled by those before it.
 */
#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/PerceptualEncoding.h"
#include "raw/demosaic/SamplePlane.h"

#include <cmath>

namespace {

/// Black cells around the picture; even, so that a cell has the colour of the pixel with its coordinates.
constexpr int kPadding = 10;
// For a picture cell, the estimate reads smooth values 4 cells away, these read raw differences 4
// further on, and those read samples 2 beyond that: 4 + 4 + 2 = 10, just the padding.
constexpr int kWindowRadius = 4;
constexpr int kMedianPasses = 3;

using Plane = SamplePlane<float>;

/// Green minus red or blue, as estimated along one axis.
struct AxisDifferences {
    CfaSite step;
    Plane raw;
    Plane smooth;

    struct Estimate {
        float value;
        float errorVariance;
    };

    /// Weighs the raw difference against the smooth one by the local signal and noise.
    Estimate EstimateAt(int y, int x) const
    {
        const auto noisy = raw.Along(y, x, step.y, step.x);
        const auto signal = smooth.Along(y, x, step.y, step.x);
        float mean = 0;
        for (int k = -kWindowRadius; k <= kWindowRadius; ++k)
            mean += signal(k);
        mean /= 2 * kWindowRadius + 1;

        // Starting above zero keeps the divisions here and in FillGreen defined where the
        // differences are flat, as in black areas.
        float signalVariance = 1e-7F;
        float noiseVariance = 1e-7F;
        for (int k = -kWindowRadius; k <= kWindowRadius; ++k) {
            signalVariance += (signal(k) - mean) * (signal(k) - mean);
            noiseVariance += (noisy(k) - signal(k)) * (noisy(k) - signal(k));
        }
        const float total = signalVariance + noiseVariance;
        // The variances are sums over the window, not means, but the common factor cancels out in
        // the weights. With signal 3 and noise 1 the raw difference counts for 3/4, the smooth one
        // for 1/4, and the error is 0.75.
        return {(noisy(0) * signalVariance + signal(0) * noiseVariance) / total,
                signalVariance * noiseVariance / total};
    }
};

class LmmseInterpolator {
public:
    LmmseInterpolator(const MosaicTile& tile, bool gamma)
        : m_tile(tile), m_gamma(gamma), m_height(tile.Rect().Height() + 2 * kPadding),
          m_width(tile.Rect().Width() + 2 * kPadding), m_sensor(NewPlane()), m_rgb{NewPlane(), NewPlane(), NewPlane()}
    {}

    void Run()
    {
        Load();
        FillGreen();
        FillRedAndBlue();
        for (int pass = 0; pass < kMedianPasses; ++pass)
            MedianPass();
        Store();
    }

private:
    Plane NewPlane() const { return {m_height, m_width}; }

    template <typename Visit>
    void ForEachCell(int border, Visit visit) const
    {
        for (int y = border; y < m_height - border; ++y) {
            for (int x = border; x < m_width - border; ++x)
                visit(y, x, m_tile.Colour(y, x));
        }
    }

    void Load()
    {
        // Subtracting the padding gives picture coordinates, so the tile has to begin at row 0 and
        // column 0. The sensor plane keeps the samples for the difference step, while the colour
        // planes go on changing.
        ForEachCell(kPadding, [&](int y, int x, int colour) {
            const float value = static_cast<float>(m_tile.Sample(y - kPadding, x - kPadding)) / kRawMax;
            m_sensor(y, x) = m_rgb[colour](y, x) = m_gamma ? RawSrgbEncode(value) : value;
        });
    }

    float DifferenceAlong(CfaSite step, int y, int x, int colour) const
    {
        const auto s = m_sensor.Along(y, x, step.y, step.x);
        // The mean of the two neighbours plus half of the centre's excess over its own colour two
        // cells away. Neighbours 0.4 and 0.5, centre 0.6 and outer cells 0.5 give 0.45 + 0.05 =
        // 0.5.
        const float other = -0.25F * (s(-2) + s(2)) + 0.5F * (s(-1) + s(0) + s(1));
        if (colour == Cfa::Green)
            return s(0) - std::clamp(other, 0.0F, 1.0F);

        // A bright site among dark neighbours would overshoot.
        const auto around = m_sensor.Around(y, x);
        const float base = 0.0625F * (around(-1, -1) + around(-1, 1) + around(1, -1) + around(1, 1)) + 0.25F * s(0);
        // Compares the site with a local mean of all three colours. A site of 0.8 with 0.1 all
        // around has other = 0.45 and a mean of 0.45; as 0.8 exceeds 0.7875, the estimate is held
        // to the neighbours' 0.1.
        if (s(0) > 1.75F * (base + 0.5F * other))
            return std::clamp(other, std::min(s(-1), s(1)), std::max(s(-1), s(1))) - s(0);
        return std::clamp(other, 0.0F, 1.0F) - s(0);
    }

    AxisDifferences DifferencesAlong(CfaSite step) const
    {
        std::array<float, kWindowRadius + 1> gaussian{};
        // The loop adds every weight twice, though the centre, whose weight is 1, is used once;
        // starting at -1 corrects for that.
        float sum = -1;
        for (int k = 0; k <= kWindowRadius; ++k) {
            gaussian[k] = std::exp(static_cast<float>(-k * k) / 8);
            sum += 2 * gaussian[k];
        }

        AxisDifferences axis{step, NewPlane(), NewPlane()};
        ForEachCell(2, [&](int y, int x, int colour) { axis.raw(y, x) = DifferenceAlong(step, y, x, colour); });
        ForEachCell(kWindowRadius, [&](int y, int x, int) {
            const auto raw = axis.raw.Along(y, x, step.y, step.x);
            float smooth = raw(0);
            for (int k = 1; k <= kWindowRadius; ++k)
                smooth += gaussian[k] * (raw(-k) + raw(k));
            axis.smooth(y, x) = smooth / sum;
        });
        return axis;
    }

    void FillGreen()
    {
        const AxisDifferences rows = DifferencesAlong({0, 1});
        const AxisDifferences columns = DifferencesAlong({1, 0});
        ForEachCell(kWindowRadius, [&](int y, int x, int colour) {
            if (colour == Cfa::Green)
                return;
            const auto h = rows.EstimateAt(y, x);
            const auto v = columns.EstimateAt(y, x);
            // Each axis is weighted by the other's error, so the surer one counts more: 0.1 with
            // error 1 and 0.3 with error 3 give (0.3 + 0.3) / 4 = 0.15.
            m_rgb[Cfa::Green](y, x) = m_sensor(y, x) + (h.value * v.errorVariance + v.value * h.errorVariance) /
                                                           (h.errorVariance + v.errorVariance);
        });
    }

    void FillRedAndBlue()
    {
        const Plane& green = m_rgb[Cfa::Green];
        const auto differenceSum = [&](int colour, int y, int x, int dy, int dx) {
            const auto c = m_rgb[colour].Along(y, x, dy, dx);
            const auto g = green.Along(y, x, dy, dx);
            return c(-1) - g(-1) + c(1) - g(1);
        };
        // Green cells come first: a red or blue cell finds its missing colour only in the four
        // green cells beside it, and these receive it in this loop.
        ForEachCell(1, [&](int y, int x, int colour) {
            if (colour != Cfa::Green)
                return;
            const int inRow = m_tile.RowColour(y);
            const int inColumn = Cfa::Opposite(inRow);
            m_rgb[inRow](y, x) = green(y, x) + 0.5F * differenceSum(inRow, y, x, 0, 1);
            m_rgb[inColumn](y, x) = green(y, x) + 0.5F * differenceSum(inColumn, y, x, 1, 0);
        });
        ForEachCell(1, [&](int y, int x, int colour) {
            if (colour == Cfa::Green)
                return;
            const int other = Cfa::Opposite(colour);
            m_rgb[other](y, x) =
                green(y, x) + 0.25F * (differenceSum(other, y, x, 0, 1) + differenceSum(other, y, x, 1, 0));
        });
    }

    /// The 3x3 median of `colour` minus green.
    Plane MedianDifference(int colour) const
    {
        Plane medians = NewPlane();
        ForEachCell(1, [&](int y, int x, int) {
            const auto c = m_rgb[colour].Around(y, x);
            const auto g = m_rgb[Cfa::Green].Around(y, x);
            std::array<float, 9> window{};
            for (int i = 0; i < 9; ++i)
                window[i] = c(i / 3 - 1, i % 3 - 1) - g(i / 3 - 1, i % 3 - 1);
            std::ranges::nth_element(window, window.begin() + 4);
            medians(y, x) = window[4];
        });
        return medians;
    }

    void MedianPass()
    {
        // Both medians are complete before any cell changes, so the result does not depend on the
        // order of the cells.
        const Plane redDifference = MedianDifference(Cfa::Red);
        const Plane blueDifference = MedianDifference(Cfa::Blue);
        ForEachCell(0, [&](int y, int x, int colour) {
            float& red = m_rgb[Cfa::Red](y, x);
            float& green = m_rgb[Cfa::Green](y, x);
            float& blue = m_rgb[Cfa::Blue](y, x);
            if (colour != Cfa::Red)
                red = green + redDifference(y, x);
            if (colour != Cfa::Blue)
                blue = green + blueDifference(y, x);
            // Red and blue above still used the old green. At a red cell this averages that green
            // with red minus its median: red 0.6, median 0.2 and green 0.5 give 0.45.
            if (colour != Cfa::Green)
                green = 0.5F * (red - redDifference(y, x) + blue - blueDifference(y, x));
        });
    }

    void Store() const
    {
        ForEachCell(kPadding, [&](int y, int x, int colour) {
            std::uint16_t* pixel = m_tile.Pixel(y - kPadding, x - kPadding);
            for (int channel = 0; channel < kRgbChannels; ++channel) {
                const float value = m_rgb[channel](y, x);
                // The measured channel keeps its exact value in the picture, spared the rounding
                // of a trip through floats and the encoding.
                if (channel != colour)
                    pixel[channel] = TruncateToRaw(kRawMax * (m_gamma ? RawSrgbDecode(value) : value) + 0.5F);
            }
        });
    }

    const MosaicTile& m_tile;
    bool m_gamma;
    // Both sizes must be declared before the planes, since NewPlane reads them during
    // construction.
    int m_height;
    int m_width;
    Plane m_sensor;
    std::array<Plane, kRgbChannels> m_rgb;
};

} // namespace

bool DemosaicLmmse(DemosaicWorkImage& work, bool gamma)
{
    // The interpolator holds only a reference to the tile, so it is built and run within one
    // statement, while even a temporary tile would still exist.
    LmmseInterpolator(work.Tile(), gamma).Run();
    return true;
}
