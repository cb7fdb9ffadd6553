#include "look/operations/GaussianBlur.h"

#include <memory>

#include <xmmintrin.h>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/GaussianBlur.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

/// Lines that are filtered side by side; along one line every step has to wait for the one before.
constexpr int kLines = 32;

/// The samples of the filter that a thread last used, kept for the next, so that the system need not hand out and
/// clear the pages again for every share of every blur. Up to this many; a longer filter has its own.
constexpr std::size_t kLongestKeptSamples = std::size_t(1) << 17;

struct KeptSamples {
    std::unique_ptr<double[]> samples;
    std::size_t size = 0;
    bool inUse = false;
};

thread_local KeptSamples t_keptSamples;

/// The recursive Gaussian of Young and van Vliet, over `kLines` lines at once. Large radii need double precision.
/// Every position that a run reads has been written in that run, so the samples are never cleared.
class LineFilter {
public:
    LineFilter(double sigma, BlurEdges edges, int extension, int longestLine) : m_edges(edges), m_extension(extension)
    {
        const std::size_t size = std::size_t(kOrder + longestLine + extension) * kLines;
        KeptSamples& kept = t_keptSamples;
        if (size <= kLongestKeptSamples && !kept.inUse) {
            if (kept.size < size) {
                kept.samples.reset();
                kept.samples.reset(new double[size]);
                kept.size = size;
            }
            kept.inUse = true;
            m_kept = &kept;
            m_samples = kept.samples.get();
        } else {
            m_ownSamples.reset(new double[size]);
            m_samples = m_ownSamples.get();
        }
        const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.9633 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
        const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
        m_feedback = {(2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0,
                      (-1.4281 * q * q - 1.26661 * q * q * q) / b0, 0.422205 * q * q * q / b0};
    }

    ~LineFilter()
    {
        if (m_kept)
            m_kept->inUse = false;
    }

    LineFilter(const LineFilter&) = delete;
    LineFilter& operator=(const LineFilter&) = delete;

    /// The samples of all lines at one position.
    double* At(int position) { return &m_samples[std::size_t(kOrder + position) * kLines]; }

    /// Filters `length` positions of every line. `fill(i, samples)` writes the `kLines` samples of position i shortly
    /// before the filter first reads them, and `drain(i, samples)` takes the finished ones soon after they are done,
    /// from the last position back to the first: each position stays in the nearest cache in between. A few
    /// positions lie between the filter and both, so that the processor need not hand over values that it has just
    /// stored in pieces of other sizes.
    template <typename Fill, typename Drain>
    void Run(int length, const Fill& fill, const Drain& drain)
    {
        constexpr int kAhead = 16;
        const int end = length + m_extension;
        for (int i = 0; i < std::min(kAhead, length); ++i)
            fill(i, At(i));
        for (int i = -kOrder; i < 0; ++i)
            Extend(At(0), At(i));
        HWY_ALIGN double last[kLines];
        for (int i = 0; i < length; ++i) {
            if (i + kAhead < length)
                fill(i + kAhead, At(i + kAhead));
            if (i == length - 1)
                std::copy_n(At(i), kLines, last);
            Step<kLines>(At(i));
        }
        for (int i = length; i < end; ++i) {
            Extend(last, At(i));
            Step<kLines>(At(i));
        }
        for (int i = end - kOrder - 1; i >= 0; --i) {
            Step<-kLines>(At(i));
            if (i + kAhead < length)
                drain(i + kAhead, At(i + kAhead));
        }
        for (int i = std::min(kAhead, length) - 1; i >= 0; --i)
            drain(i, At(i));
    }

private:
    static constexpr int kOrder = 3;

    /// Extends a line beyond its ends by the samples at the edge, or by zeros.
    void Extend(const double* edge, double* position) const
    {
        if (m_edges == BlurEdges::Replicate)
            std::copy_n(edge, kLines, position);
        else
            std::fill_n(position, kLines, 0);
    }

    /// One step of the filter forwards (`Direction` = `kLines`) or backwards, from the three positions before it.
    template <int Direction>
    HWY_INLINE void Step(double* samples) const
    {
        const auto [b1, b2, b3] = m_feedback;
        const double gain = 1 - (b1 + b2 + b3);
        for (int line = 0; line < kLines; ++line) {
            samples[line] = gain * samples[line] + b3 * samples[line - 3 * Direction] +
                            b2 * samples[line - 2 * Direction] + b1 * samples[line - Direction];
        }
    }

    BlurEdges m_edges;
    int m_extension;
    std::array<double, kOrder> m_feedback;
    KeptSamples* m_kept = nullptr;
    std::unique_ptr<double[]> m_ownSamples;
    double* m_samples = nullptr;
};

/// How many rows `BlurRows` filters at once.
int RowsAtOnce(const OVImageBuffer& image)
{
    return kLines / image.pixelStep;
}

#if HWY_MAX_BYTES >= 32
constexpr hn::FixedTag<float, 4> kPixelOfFloats;
constexpr hn::FixedTag<double, 4> kPixelOfDoubles;
#endif

/// Puts the samples of pixel x of `count` rows, `channels` a pixel, into the lines side by side at one position:
/// those of row i start at `position[i * channels]`.
HWY_INLINE void RowsIntoPosition(const float* const* rows, int count, int channels, int x, [[maybe_unused]] int width,
                                 double* position)
{
#if HWY_MAX_BYTES >= 32
    // A pixel of three samples is moved as four; the fourth lands where the next row's first line goes, and is
    // overwritten by it, or on a spare line. The last pixel would read past the row.
    if ((channels == 3 || channels == 4) && x < width - 1) {
        // Each row is a stream of its own, which the processor follows only late.
        constexpr int kPixelsAhead = 96;
        if (x % 4 == 0 && x + kPixelsAhead < width) {
            for (int i = 0; i < count; ++i)
                __builtin_prefetch(rows[i] + (x + kPixelsAhead) * channels);
        }
        for (int i = 0; i < count; ++i) {
            hn::StoreU(hn::PromoteTo(kPixelOfDoubles, hn::LoadU(kPixelOfFloats, rows[i] + x * channels)),
                       kPixelOfDoubles, position + i * channels);
        }
        return;
    }
#endif
    for (int i = 0; i < count; ++i)
        std::copy_n(rows[i] + x * channels, channels, position + i * channels);
}

/// The way back. The pixels are taken from the last to the first.
HWY_INLINE void PositionIntoRows(const double* position, int count, int channels, int x, float* const* rows)
{
#if HWY_MAX_BYTES >= 32
    // A pixel of three samples is moved as four together with the sample before it, which belongs to the pixel
    // before, and is written again with it; the first sample of the first row comes from the spare line of the
    // position before.
    if (channels == 3 && x > 0) {
        for (int i = 0; i < count; ++i) {
            hn::StoreU(hn::DemoteTo(kPixelOfFloats, hn::LoadU(kPixelOfDoubles, position + i * 3 - 1)), kPixelOfFloats,
                       rows[i] + x * 3 - 1);
        }
        return;
    }
    if (channels == 4) {
        for (int i = 0; i < count; ++i) {
            hn::StoreU(hn::DemoteTo(kPixelOfFloats, hn::LoadU(kPixelOfDoubles, position + i * 4)), kPixelOfFloats,
                       rows[i] + x * 4);
        }
        return;
    }
#endif
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c)
            rows[i][x * channels + c] = float(position[i * channels + c]);
    }
}

using PrepareRows = std::function<void(const IntRect& rows)>;

/// Blurs the rows of the groups `first` to `last` of `RowsAtOnce` rows each, each group prepared first.
void BlurRows(LineFilter& filter, const OVImageBuffer& source, OVImageBuffer& destination, int first, int last,
              const PrepareRows& prepareRows, const AbortTester& abortTester)
{
    const IntRect rect = source.rect;
    const int channels = source.pixelStep;
    const int width = rect.Width();
    const int rowsAtOnce = RowsAtOnce(source);
    for (int top = rect.top + first * rowsAtOnce; top < std::min(rect.top + last * rowsAtOnce, rect.bottom);
         top += rowsAtOnce) {
        abortTester.ThrowIfAborted();
        if (prepareRows)
            prepareRows({rect.left, top, rect.right, std::min(top + rowsAtOnce, rect.bottom)});

        // A short group repeats its last row, so that every line holds samples of the picture.
        const float* in[kLines];
        float* out[kLines];
        for (int i = 0; i < rowsAtOnce; ++i) {
            const int y = std::min(top + i, rect.bottom - 1);
            in[i] = source.At<float>(rect.left, y);
            out[i] = destination.At<float>(rect.left, y);
        }
        const int rows = std::min(rowsAtOnce, rect.bottom - top);
        filter.Run(
            width, [&](int x, double* position) { RowsIntoPosition(in, rowsAtOnce, channels, x, width, position); },
            [&](int x, const double* position) { PositionIntoRows(position, rows, channels, x, out); });
    }
}

/// Blurs the columns of the groups `first` to `last` of `kLines` samples each, in place or into `take`.
void BlurColumns(LineFilter& filter, OVImageBuffer& image, int first, int last, const TakeBlurredColumns& take,
                 const AbortTester& abortTester)
{
    std::vector<float> taken(take ? std::size_t(image.Height()) * kLines : 0);
    constexpr int kRowsAhead = 16;
    const int height = image.Height();
    const int rowLength = image.Width() * image.pixelStep;
    for (int group = first; group < last; ++group) {
        abortTester.ThrowIfAborted();
        const int start = group * kLines;
        const int count = std::min(kLines, rowLength - start);
        const auto row = [&](int y) { return image.At<float>(image.rect.left, image.rect.top + y) + start; };
        const auto fill = [&](int y, double* position) {
            // The processor does not foresee a walk down the rows.
            const float* ahead = row(std::min(y + kRowsAhead, height - 1));
            for (const int offset : {0, count / 2, count - 1})
                __builtin_prefetch(ahead + offset);
            std::copy_n(row(y), count, position);
        };
        if (take) {
            filter.Run(height, fill, [&](int y, const double* position) {
                std::copy_n(position, count, &taken[std::size_t(y) * count]);
            });
            take(start, count, taken.data());
        } else {
            filter.Run(height, fill, [&](int y, const double* position) { std::copy_n(position, count, row(y)); });
        }
    }
}

/// Every line is filtered on its own, so the lines can be shared out in any way and give the same samples.
/// Only the columns of `wanted` are blurred down, if it is given, for every row must be blurred across for them.
void BlurRecursively(const OVImageBuffer& source, OVImageBuffer& destination, double sigma, BlurEdges edges,
                     int extension, const PrepareRows& prepareRows, const TakeBlurredColumns& takeColumns,
                     const AbortTester& abortTester, const Spread& spread, const IntRect& wanted)
{
    const int longest = std::max(source.Width(), source.Height());
    const int rowGroups = (source.Height() + RowsAtOnce(source) - 1) / RowsAtOnce(source);
    spread(rowGroups, 4, [&](int first, int last) {
        LineFilter filter(sigma, edges, extension, longest);
        BlurRows(filter, source, destination, first, last, prepareRows, abortTester);
    });
    OVImageBuffer columns = destination;
    TakeBlurredColumns take = takeColumns;
    if (!wanted.IsEmpty()) {
        columns =
            OVImageBuffer(destination, {wanted.left, destination.rect.top, wanted.right, destination.rect.bottom});
        const int skipped = (columns.rect.left - destination.rect.left) * destination.pixelStep;
        if (takeColumns && skipped > 0) {
            take = [&takeColumns, skipped](int first, int count, const float* samples) {
                takeColumns(first + skipped, count, samples);
            };
        }
    }
    const int columnGroups = (columns.Width() * columns.pixelStep + kLines - 1) / kLines;
    spread(columnGroups, 2, [&](int first, int last) {
        LineFilter filter(sigma, edges, extension, longest);
        BlurColumns(filter, columns, first, last, take, abortTester);
    });
}

/// Mirrors an offset into 0..size - 1, repeating the first position but not the last.
int Mirrored(int offset, int size)
{
    const int folded = Positive_iMod(offset, 2 * size - 1);
    return folded < size ? folded : 2 * size - 2 - folded;
}

/// Convolves five rows of samples, the third being the centre, into `out`.
void SumFive(const std::array<const float*, 5> in, const std::array<float, 3> weights, float* __restrict out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = weights[0] * in[2][i] + weights[1] * (in[1][i] + in[3][i]) + weights[2] * (in[0][i] + in[4][i]);
}

void RestoreAlpha(std::span<const float> source, std::span<float> blurred, int channels)
{
    for (std::size_t i = 0; i < source.size(); i += channels) {
        const int kept = source[i + channels - 1] == 0 ? 0 : channels - 1;
        std::copy(&source[i] + kept, &source[i] + channels, &blurred[i] + kept);
    }
}

void GaussianBlurDirect(const OVImageBuffer& source, OVImageBuffer& destination, double sigma, BlurEdges edges,
                        const AbortTester& abortTester)
{
    const double near = std::exp(-1 / (2 * sigma * sigma));
    const double far = std::pow(near, 4);
    const double sum = 1 + 2 * (near + far);
    const std::array weights{float(1 / sum), float(near / sum), float(far / sum)};

    const IntRect rect = source.rect;
    const int width = rect.Width();
    const int channels = source.pixelStep;
    std::vector<float> line(std::size_t(width + 4) * channels);
    const std::vector<float> zeros(line.size());
    const bool mirror = edges == BlurEdges::Replicate;
    const auto pixel = [&](int x) { return &line[std::size_t(x + 2) * channels]; };

    for (int y = rect.top; y < rect.bottom; ++y) {
        abortTester.ThrowIfAborted();
        const auto row = [&](int dy) {
            if (!mirror && !rect.Contains(rect.left, y + dy))
                return zeros.data();
            return source.At<float>(rect.left, rect.top + Mirrored(y - rect.top + dy, rect.Height()));
        };
        SumFive({row(-2), row(-1), row(0), row(1), row(2)}, weights, pixel(0), width * channels);
        for (const int x : {-2, -1, width, width + 1})
            std::copy_n(mirror ? pixel(Mirrored(x, width)) : zeros.data(), channels, pixel(x));

        const std::span<float> out = destination.Row<float>(y);
        SumFive({pixel(-2), pixel(-1), pixel(0), pixel(1), pixel(2)}, weights, out.data(), width * channels);
        if (source.organization.hasAlpha)
            RestoreAlpha(source.Row<float>(y), out, channels);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(BlurRecursively);
HWY_EXPORT(GaussianBlurDirect);

namespace {

constexpr double kSmallestSigma = 0.01;
constexpr double kSmallestRecursiveSigma = 0.5;
constexpr int kSmallestRecursiveSide = 4;

/// The fewest rows a thread prepares at once for the blurs that read the source as a whole.
constexpr int kRowsPreparedAtOnce = 16;

/// Several times what the widest blur of the largest picture needs.
constexpr int kLongestExtension = 1 << 16;

/// A blur's tails fade into denormal numbers, on which many processors are a hundred times slower.
class FlushDenormals {
public:
    FlushDenormals() { _MM_SET_FLUSH_ZERO_MODE(_MM_FLUSH_ZERO_ON); }
    ~FlushDenormals() { _MM_SET_FLUSH_ZERO_MODE(m_previous); }

    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;

private:
    unsigned m_previous = _MM_GET_FLUSH_ZERO_MODE();
};

/// Hands a finished image to `take` in stripes as the recursive filter does.
void HandOverInStripes(const OVImageBuffer& image, const TakeBlurredColumns& take)
{
    constexpr int kStripe = 32;
    const int rowLength = image.Width() * image.pixelStep;
    std::vector<float> stripe(std::size_t(image.Height()) * kStripe);
    for (int start = 0; start < rowLength; start += kStripe) {
        const int count = std::min(kStripe, rowLength - start);
        for (int y = 0; y < image.Height(); ++y)
            std::copy_n(image.At<float>(image.rect.left, image.rect.top + y) + start, count,
                        &stripe[std::size_t(y) * count]);
        take(start, count, stripe.data());
    }
}

} // namespace

void GaussianBlur(const OVImageBuffer& source, OVImageBuffer& destination, double sigma, const AbortTester& abortTester,
                  BlurEdges edges, const Spread& spread, const std::function<void(const IntRect& rows)>& prepareRows,
                  const TakeBlurredColumns& takeColumns, const IntRect& wanted)
{
    const FlushDenormals flush;
    if (sigma >= kSmallestRecursiveSigma && std::min(source.Width(), source.Height()) >= kSmallestRecursiveSide) {
        const int extension =
            edges == BlurEdges::Replicate ? std::max(RoundToInt(6 * sigma), 10) : std::max(RoundToInt(3 * sigma), 3);
        if (extension > kLongestExtension)
            throw std::bad_alloc();
        // The filter prepares each group of rows as it comes to it, and hands over each stripe as it finishes.
        HWY_DYNAMIC_DISPATCH(BlurRecursively)
        (source, destination, sigma, edges, extension, prepareRows, takeColumns, abortTester, spread, wanted);
        return;
    }

    if (prepareRows)
        spread.OverRows(source.rect, kRowsPreparedAtOnce, prepareRows);
    if (sigma >= kSmallestSigma && sigma < kSmallestRecursiveSigma && !source.rect.IsEmpty()) {
        const OVImageBuffer untouched = source.data == destination.data ? source.Clone() : source;
        HWY_DYNAMIC_DISPATCH(GaussianBlurDirect)(untouched, destination, sigma, edges, abortTester);
    } else {
        destination.CopyFrom(source.rect, source);
    }
    if (takeColumns)
        HandOverInStripes(destination, takeColumns);
}

#endif
