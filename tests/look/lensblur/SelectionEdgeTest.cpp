/*
 * Checks that softening a selection's edge reports its progress in even steps and leaves the
 * samples a plain formula gives, and that the blur grain reports its share of rows. A recording
 * sink collects the fractions in the order they arrive, so a test can compare the whole sequence.
 * The plain formula lives in a slow reference class that works on flat, row-by-row vectors. The
 * last test feeds one synthetic picture and mask to both, for several widths and gammas, and
 * compares the results.
 */
#include "look/lensblur/SelectionEdge.h"
#include "look/lensblur/BlurGrain.h"

#include <gtest/gtest.h>

namespace {

struct RecordedProgress final : ProgressUpdateSink {
    void SetProgress(double fraction) override { reports.push_back(fraction); }
    std::vector<double> reports;
};

} // namespace

TEST(SelectionEdge, ReportsAStepForTheBandAndForEachPassOverEachPlaneThenTheEnd)
{
    const IntRect rect{0, 0, 24, 16};
    FloatPlane mask = MakeFloatPlane(rect);
    mask.Fill(0);
    mask.Fill(1, {0, 0, 12, 16});
    for (const int planeCount : {1, 3}) {
        FloatPlanes planes = MakeFloatPlanes(planeCount, rect);
        for (FloatPlane& plane : planes)
            plane.Fill(0.25F);
        RecordedProgress progress;
        SoftenSelectionEdge(planes, mask, 1, 2.2F, progress, DummyAbortTester());

        // 1 / (3n + 2) a step: two for the band, three for each plane, and a last report of 1.
        const int steps = 3 * planeCount + 2;
        // The loop below indexes the reports up to `steps - 1`, so a wrong count has to stop the
        // test here. One plane gives 5 steps and 6 reports, three planes give 11 steps and 12
        // reports.
        ASSERT_EQ(std::ssize(progress.reports), steps + 1) << planeCount;
        for (int i = 0; i < steps; ++i)
            EXPECT_NEAR(progress.reports[i], double(i + 1) / steps, 1e-12) << planeCount;
        EXPECT_EQ(progress.reports.back(), 1);
        // A flat picture stays flat, with or without its edge softened.
        EXPECT_NEAR(planes.back()(20, 8), 0.25F, 1e-5);
    }
}

TEST(BlurGrain, ReportsTheShareOfRowsDone)
{
    // Five rows that start at 10, not at 0: the shares expected below equal (y - 10) / 4, and
    // quarters are exact in binary, so they can be compared without a tolerance.
    const IntRect rect{0, 10, 4, 15};
    FloatPlane grain = MakeFloatPlane(rect);
    grain.Fill(0);
    FloatPlanes colours = MakeFloatPlanes(1, rect);
    colours[0].Fill(0.5F);
    RecordedProgress progress;
    ApplyBlurGrain(colours, grain, 2.2F, progress, DummyAbortTester());
    EXPECT_EQ(progress.reports, (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
}

namespace {

/// The softening written out plainly, sample by sample, to compare the fast filters against.
class PlainSoftening {
public:
    // The size must match the vectors passed in later, which hold width * height samples row by
    // row; nothing checks it.
    PlainSoftening(int width, int height) : m_width(width), m_height(height) {}

    using Samples = std::vector<float>;

    // Works in place and picks one of three ways by width: below 0.01 the plane stays as it is,
    // below 0.5 a 5 by 5 kernel is applied directly, and from 0.5 on a recursive filter runs along
    // the rows and then the columns.
    void Blur(Samples& plane, double sigma) const
    {
        if (sigma < 0.01)
            return;
        if (sigma < 0.5)
            return SmallBlur(plane, sigma);
        if (m_width <= 3 || m_height <= 3)
            return;
        const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const float b0 = float(1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q);
        const float b1 = float(2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q);
        const float b2 = float(-(1.4281 * q * q + 1.26661 * q * q * q));
        const float b3 = float(0.422205 * q * q * q);
        // Makes the weights of input and feedback add up to 1, so a flat line keeps its level.
        const float gain = 1 - (b1 + b2 + b3) / b0;
        // The padding on both sides of a line is six widths, rounded, but at least 10: a width of
        // 1 gives 10, 2.5 gives 15 and 5 gives 30.
        const int margin = std::max(10, int(std::floor(6 * sigma + 0.5)));
        Samples f(std::size_t(std::max(m_width, m_height) + 2 * margin)), g(f.size());
        // `at` returns a reference, so one accessor serves for reading a line and for writing it
        // back. The line is copied to `f` before anything is written.
        const auto filter = [&](int length, auto&& at) {
            for (int n = 0; n < margin; ++n) {
                f[n] = at(0);
                f[margin + length + n] = at(length - 1);
            }
            for (int n = 0; n < length; ++n)
                f[margin + n] = at(n);
            // The three samples before `margin` are left unfiltered. They equal the line's first
            // sample, so the recursion starts settled instead of rising from zero.
            for (int n = margin; n < length + 2 * margin; ++n)
                f[n] = (b1 * f[n - 1] + b2 * f[n - 2] + b3 * f[n - 3]) / b0 + gain * f[n];
            // The way back starts from the way forth's last samples, not from zeros: from zeros, the last few
            // samples of every line would come out darker, by up to a thousandth at a width of 2.5.
            for (int n = length + 2 * margin - 3; n < length + 2 * margin; ++n)
                g[n] = f[n];
            for (int n = length + 2 * margin - 4; n >= margin; --n)
                g[n] = (b1 * g[n + 1] + b2 * g[n + 2] + b3 * g[n + 3]) / b0 + gain * f[n];
            for (int n = 0; n < length; ++n)
                at(n) = g[margin + n];
        };
        for (int y = 0; y < m_height; ++y)
            filter(m_width, [&](int x) -> float& { return plane[std::size_t(y) * m_width + x]; });
        for (int x = 0; x < m_width; ++x)
            filter(m_height, [&](int y) -> float& { return plane[std::size_t(y) * m_width + x]; });
    }

    void SmallBlur(Samples& plane, double sigma) const
    {
        double weights[5][5];
        double sum = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx)
                sum += weights[dy + 2][dx + 2] = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
        }
        const auto mirrored = [](int offset, int size) {
            // The second remainder makes negative offsets positive. With a size of 5 the period is
            // 9: offset -1 reads sample 0 and offset 5 reads sample 3, so the first sample is
            // repeated at its border and the last is not.
            const int e = ((offset % (2 * size - 1)) + (2 * size - 1)) % (2 * size - 1);
            return e <= size - 1 ? e : 2 * size - 2 - e;
        };
        // The kernel must read unblurred neighbours, while `plane` is overwritten as the loops
        // advance.
        const Samples original = plane;
        for (int x = 0; x < m_width; ++x) {
            for (int y = 0; y < m_height; ++y) {
                double value = 0;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        value +=
                            weights[dy + 2][dx + 2] / sum *
                            original[std::size_t(mirrored(y + dy, m_height)) * m_width + mirrored(x + dx, m_width)];
                    }
                }
                plane[std::size_t(y) * m_width + x] = float(value);
            }
        }
    }

    Samples Soften(const Samples& input, const Samples& mask, float sigma, float gamma) const
    {
        const auto ramp = [](float s) { return s * s * (3 - 2 * s); };
        Samples band = mask;
        Blur(band, sigma / 2);
        for (float& t : band) {
            // The band is 1 where the blurred mask is 0.5 and fades to 0 at 0 and 1. At 0.25
            // `rise` is 0.5 and `fall` is 0, at 0.75 they are 1 and 0.5, so both give 0.5.
            const float rise = t < 0 ? 0 : t > 0.5F ? 1 : ramp(2 * t);
            const float fall = t < 0.5F ? 0 : t > 1 ? 1 : ramp(2 * (t - 0.5F));
            t = std::clamp(rise - fall, 0.F, 1.F);
        }
        Samples encoded(input.size());
        // A negative sample counts as 0, since a fractional power of it would be NaN.
        for (std::size_t i = 0; i < input.size(); ++i)
            encoded[i] = std::pow(std::max(input[i], 0.F), 1 / gamma);
        Samples blurred = encoded;
        Blur(blurred, sigma);
        Samples output(input.size());
        for (std::size_t i = 0; i < input.size(); ++i)
            output[i] = std::pow(encoded[i] + band[i] * (blurred[i] - encoded[i]), gamma);
        return output;
    }

private:
    int m_width;
    int m_height;
};

} // namespace

TEST(SelectionEdge, SoftensAsThePlainFormulaWithinOneCodeOfSixteenBits)
{
    const IntRect rect{0, 0, 61, 43};
    const int width = rect.Width();
    PlainSoftening::Samples mask, picture;
    for (int y = 0; y < rect.Height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // A disc with a hard rim and a soft ramp on the right; a picture with edges, a ramp and bright spots.
            const double r = std::hypot(x - 20, y - 21);
            mask.push_back(r < 12 ? 1.F : x > 40 ? float(std::clamp((x - 40) / 15.0, 0.0, 1.0)) : 0.F);
            picture.push_back(float(0.5 + 0.45 * std::sin(x * 0.7) * std::cos(y * 0.3)) + ((x * 7 + y) % 11 == 0));
        }
    }
    picture[5] = -0.2F;

    // The mask is blurred at half the width, so the list reaches the different ways of blurring:
    // 0.015 leaves the mask alone but uses the small kernel on the picture, 0.8 uses the kernel on
    // the mask and the recursion on the picture, and 1 uses the recursion for both.
    for (const float sigma : {0.015F, 0.3F, 0.8F, 1.F, 2.5F, 5.F}) {
        for (const float gamma : {2.2F, 1.8F}) {
            FloatPlane maskPlane = MakeFloatPlane(rect);
            FloatPlanes planes = MakeFloatPlanes(1, rect);
            for (int y = 0; y < rect.Height(); ++y) {
                for (int x = 0; x < width; ++x) {
                    maskPlane(x, y) = mask[std::size_t(y) * width + x];
                    planes[0](x, y) = picture[std::size_t(y) * width + x];
                }
            }
            RecordedProgress progress;
            SoftenSelectionEdge(planes, maskPlane, sigma, gamma, progress, DummyAbortTester());
            const PlainSoftening::Samples expected =
                PlainSoftening(width, rect.Height()).Soften(picture, mask, sigma, gamma);
            double largest = 0;
            for (int y = 0; y < rect.Height(); ++y) {
                for (int x = 0; x < width; ++x)
                    largest =
                        std::max(largest, std::abs(double(planes[0](x, y) - expected[std::size_t(y) * width + x])));
            }
            EXPECT_LE(largest * 65535, 1) << "sigma " << sigma << ", gamma " << gamma;
        }
    }
}
