#include "look/lensblur/convolution/FFTPlan.h"

#include "look/lensblur/TileMemory.h"
#include "look/lensblur/convolution/SpectrumProduct.h"
#include "look/lensblur/convolution/TransformCosts.h"
#include "look/lensblur/convolution/TransformPlans.h"
#include "ovlib/system/OVResult.h"

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <fftw3.h>
#include <map>
#include <mutex>

namespace {

using Complex = std::complex<float>;

constexpr int kLengthStep = 16;
constexpr int kLongestTransform = 1 << 20;

/// The complex numbers in a cache line.
constexpr int kStripColumns = 8;

/// A strip of columns reads or writes a cache line in every row of the row spectra, rows that lie too far apart for
/// the processor to fetch them ahead by itself: it is asked for the line this many rows ahead.
constexpr int kPrefetchRows = 16;

// What a convolution costs beside the lines' transforms, for each complex number of the spectrum: copying the halfway
// state between rows and columns, the product of the spectra and the result's rows. Mostly it waits for memory, the
// more so the larger the plane; fitted to convolutions of 256 x 256 to 1536 x 1792 on one thread, in the nanoseconds of
// the line costs, of which the transforms take about this share.
constexpr double kLineShare = 0.44;
constexpr double kLeastNanosecondsPerNumber = 2;

double NanosecondsPerNumber(double numbers)
{
    return std::max(kLeastNanosecondsPerNumber, 1.585 * std::log2(numbers) - 18.8);
}

/// A side is rounded up by at most this share beyond the length that `FastTransformLength` gives, where that costs
/// less: a longer side also takes more memory.
constexpr double kMostGrowth = 1.25;

int RoundUp(int value, int step)
{
    return value + Positive_iMod(-value, step);
}

fftwf_complex* AsComplex(Complex* values)
{
    return reinterpret_cast<fftwf_complex*>(values);
}

float* AsReal(Complex* values)
{
    return reinterpret_cast<float*>(values);
}

/// Calls `function(index, position, count)` for the two runs in which `count` values from `first` on lie once their
/// positions are wrapped around `period`. The second may be empty.
template <typename Function>
void ForWrappedRuns(int first, int count, int period, const Function& function)
{
    const int position = Positive_iMod(first, period);
    const int head = std::min(count, period - position);
    function(0, position, head);
    function(head, 0, count - head);
}

} // namespace

PlaneRows PlaneRows::Of(const FloatPlane& plane)
{
    return {plane.rect,
            [plane](int y, int left, int count, float* out) { std::copy_n(plane.At(left, y), count, out); }};
}

std::vector<PlaneRows> RowsOf(const FloatPlanes& planes)
{
    std::vector<PlaneRows> rows;
    for (const FloatPlane& plane : planes)
        rows.push_back(PlaneRows::Of(plane));
    return rows;
}

IntRect PaddedTransformRect(const IntRect& area, Vector2<int> reach)
{
    IntRect padded = area.Expanded(reach);
    padded.SetSize({RoundUp(padded.Width(), kLengthStep), RoundUp(padded.Height(), kLengthStep)});
    return padded;
}

int FastTransformLength(int length)
{
    if (length > kLongestTransform)
        throw std::bad_alloc();

    // 4, 5, 6 or 7 times a power of two.
    length = std::max(length, kLengthStep);
    return RoundUp(length, std::max(kLengthStep, static_cast<int>(std::bit_floor(unsigned(length))) / 4));
}

namespace {

/// A forward and a backward transform of a plane of `size`, each made of the lines of its rows and then of its
/// columns, and the product of two spectra between.
double ConvolutionCostAt(Vector2<int> size)
{
    const int columns = size.x / 2 + 1;
    const double numbers = double(columns) * size.y;
    const double lines =
        double(size.y) * TransformCost(size.x).real + double(columns) * 2 * TransformCost(size.y).complex;
    return kLineShare * lines + numbers * NanosecondsPerNumber(numbers);
}

/// The lengths to weigh for a side of at least `least`: from it, in steps of 16, up to what the plain rule gives or a
/// little more, within the costed lengths.
std::vector<int> CandidateLengths(int least)
{
    const int first = RoundUp(std::max(least, kLengthStep), kLengthStep);
    const int last =
        std::min(kLongestCostedLength,
                 std::max(FastTransformLength(least), RoundUp(int(std::ceil(first * kMostGrowth)), kLengthStep)));
    std::vector<int> lengths;
    for (int length = first; length <= last; length += kLengthStep)
        lengths.push_back(length);
    return lengths;
}

/// The size from `least` on at which a convolution costs least, among the candidates of each side.
Vector2<int> CheapestTransformSize(Vector2<int> least)
{
    Vector2<int> best;
    double bestCost = 0;
    for (const int height : CandidateLengths(least.y)) {
        for (const int width : CandidateLengths(least.x)) {
            const double cost = ConvolutionCostAt({width, height});
            if (best.x == 0 || cost < bestCost) {
                best = {width, height};
                bestCost = cost;
            }
        }
    }
    return best;
}

} // namespace

Vector2<int> FastTransformSize(Vector2<int> least)
{
    if (least.x > kLongestCostedLength || least.y > kLongestCostedLength)
        return {FastTransformLength(least.x), FastTransformLength(least.y)};
    // The blur asks for the same sizes again and again as it cuts its levels' boxes into pieces, mostly for sides
    // that are multiples of the length step: those answers are kept, the sides in steps, 0 for one not yet known.
    constexpr int kSteps = kLongestCostedLength / kLengthStep;
    static std::array<std::atomic<std::uint32_t>, std::size_t(kSteps) * kSteps> known{};
    if (least.x < kLengthStep || least.y < kLengthStep || least.x % kLengthStep != 0 || least.y % kLengthStep != 0)
        return CheapestTransformSize(least);
    std::atomic<std::uint32_t>& entry =
        known[std::size_t(least.y / kLengthStep - 1) * kSteps + least.x / kLengthStep - 1];
    if (const std::uint32_t size = entry.load(std::memory_order_relaxed); size != 0)
        return {int(size >> 16) * kLengthStep, int(size & 0xFFFF) * kLengthStep};
    const Vector2<int> best = CheapestTransformSize(least);
    entry.store(std::uint32_t(best.x / kLengthStep) << 16 | std::uint32_t(best.y / kLengthStep),
                std::memory_order_relaxed);
    return best;
}

double ConvolutionCost(Vector2<int> least)
{
    return ConvolutionCostAt(FastTransformSize(least));
}

namespace {

using LinePlan = std::unique_ptr<fftwf_plan_s, decltype(&fftwf_destroy_plan)>;

/// The library's planner is not thread-safe; running a plan is.
std::mutex& PlannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

/// The real plans of a line of `length` forward and back, and the complex ones, made under the planner's lock with
/// `flags`; a plan that cannot be made so is made with `fallback`, unless that is 0.
std::array<LinePlan, 4> MakeLinePlans(int length, unsigned flags, unsigned fallback)
{
    const FFTPlan::Spectrum input(length);
    const FFTPlan::Spectrum output(length);
    Complex* in = input.Data();
    Complex* out = output.Data();
    const auto make = [&](const auto& plan) {
        fftwf_plan made = plan(flags);
        if (!made && fallback != 0)
            made = plan(fallback);
        if (!made)
            throw RenderException();
        return LinePlan(made, fftwf_destroy_plan);
    };
    return {
        make([&](unsigned f) { return fftwf_plan_dft_r2c_1d(length, AsReal(in), AsComplex(out), f); }),
        make([&](unsigned f) { return fftwf_plan_dft_c2r_1d(length, AsComplex(in), AsReal(out), f); }),
        make([&](unsigned f) { return fftwf_plan_dft_1d(length, AsComplex(in), AsComplex(out), FFTW_FORWARD, f); }),
        make([&](unsigned f) { return fftwf_plan_dft_1d(length, AsComplex(in), AsComplex(out), FFTW_BACKWARD, f); })};
}

} // namespace

struct FFTPlan::LinePlans {
    LinePlan realForward;
    LinePlan realBackward;
    LinePlan forward;
    LinePlan backward;
};

const FFTPlan::LinePlans& FFTPlan::PlansFor(int length)
{
    // A line takes the plan that the program carries for its length, which was chosen by timing the candidates once
    // on a machine of its kind (`MeasuredPlans`), so that every run and every machine of the same instruction set
    // computes alike. Where none is carried, or this processor cannot run it, the planner's estimate serves, which is
    // as fixed.
    static std::map<int, LinePlans> plans;

    const std::lock_guard lock(PlannerMutex());
    static const bool carried = fftwf_import_wisdom_from_string(CarriedTransformPlans()) != 0;
    if (const auto known = plans.find(length); known != plans.end())
        return known->second;

    auto made = MakeLinePlans(length, carried ? FFTW_MEASURE | FFTW_WISDOM_ONLY : FFTW_ESTIMATE, FFTW_ESTIMATE);
    LinePlans lines{std::move(made[0]), std::move(made[1]), std::move(made[2]), std::move(made[3])};
    return plans.emplace(length, std::move(lines)).first->second;
}

std::string FFTPlan::MeasuredPlans(const std::vector<int>& lengths)
{
    const std::lock_guard lock(PlannerMutex());
    fftwf_forget_wisdom();
    for (const int length : lengths)
        MakeLinePlans(length, FFTW_MEASURE, 0);
    char* text = fftwf_export_wisdom_to_string();
    std::string measured = text ? text : "";
    fftwf_free(text);
    fftwf_forget_wisdom();
    return measured;
}

FFTPlan::Spectrum::Spectrum(std::size_t count) : m_data(TileMemory::Allocate(count * sizeof(Complex))) {}

Complex* FFTPlan::Scratch::Get(int which, std::size_t count)
{
    if (std::size_t(which) >= m_buffers.size())
        m_buffers.resize(which + 1);
    Buffer& buffer = m_buffers[which];
    if (buffer.count < count || (m_shrinks && buffer.count / 2 > count)) {
        buffer = {};
        buffer = {TileMemory::Allocate(count * sizeof(Complex)), count};
    }
    return static_cast<Complex*>(buffer.data.get());
}

std::pair<double, double> FFTPlan::MeasureLine(int length, int repeats)
{
    const LinePlans& plans = PlansFor(length);
    const Spectrum line(length);
    const Spectrum other(length);
    float* real = AsReal(line.Data());
    for (int i = 0; i < length; ++i)
        line.Data()[i] = {float(i % 7) * 0.25F, float(i % 5) * 0.5F};
    // Enough lines for a few milliseconds, so that the clock's steps do not count.
    const int lines = std::max(16, (1 << 22) / length);
    double realBest = 0;
    double complexBest = 0;
    for (int repeat = 0; repeat < repeats; ++repeat) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < lines; ++i) {
            fftwf_execute_dft_r2c(plans.realForward.get(), real, AsComplex(other.Data()));
            fftwf_execute_dft_c2r(plans.realBackward.get(), AsComplex(other.Data()), real);
        }
        const auto middle = std::chrono::steady_clock::now();
        for (int i = 0; i < lines; ++i)
            fftwf_execute_dft(plans.forward.get(), AsComplex(line.Data()), AsComplex(other.Data()));
        const auto end = std::chrono::steady_clock::now();
        const double realTime = std::chrono::duration<double, std::nano>(middle - start).count() / lines;
        const double complexTime = std::chrono::duration<double, std::nano>(end - middle).count() / lines;
        realBest = repeat == 0 ? realTime : std::min(realBest, realTime);
        complexBest = repeat == 0 ? complexTime : std::min(complexBest, complexTime);
    }
    return {realBest, complexBest};
}

FFTPlan::FFTPlan(Vector2<int> size, Scratch* scratch)
    : m_width(FastTransformSize(size).x), m_height(FastTransformSize(size).y), m_columns(m_width / 2 + 1),
      m_rowPlans(PlansFor(m_width)), m_columnPlans(PlansFor(m_height)),
      m_ownScratch(scratch ? nullptr : std::make_unique<Scratch>()), m_scratch(scratch ? scratch : m_ownScratch.get())
{
    GetWork();
}

FFTPlan::Spectrum FFTPlan::MakeSpectrum() const
{
    return Spectrum(std::size_t(m_columns) * m_height);
}

FFTPlan::Work FFTPlan::GetWork(int resultStrips)
{
    return {m_scratch->Get(0, std::size_t(RoundUp(m_columns, kStripColumns)) * m_height),
            m_scratch->Get(1, std::max(m_width, m_height)), m_scratch->Get(2, std::size_t(kStripColumns) * m_height),
            m_scratch->Get(3, std::size_t(resultStrips) * kStripColumns * m_height)};
}

Complex* FFTPlan::RowSpectrum(const Work& work, int index) const
{
    return work.rowSpectra + std::size_t(index) * RoundUp(m_columns, kStripColumns);
}

void FFTPlan::TransformRows(const PlaneRows& plane, const Work& work) const
{
    const IntRect& rect = plane.rect;
    float* row = AsReal(work.line);
    std::fill_n(row, m_width, 0.F);
    for (int i = 0; i < rect.Height(); ++i) {
        ForWrappedRuns(rect.left, rect.Width(), m_width, [&](int index, int position, int count) {
            if (count > 0)
                plane.read(rect.top + i, rect.left + index, count, row + position);
        });
        fftwf_execute_dft_r2c(m_rowPlans.realForward.get(), row, AsComplex(RowSpectrum(work, i)));
    }
}

void FFTPlan::GatherColumns(const IntRect& rows, int first, const Work& work) const
{
    const std::size_t height = m_height;
    ForWrappedRuns(rows.top, rows.Height(), m_height, [&](int index, int position, int count) {
        for (int i = 0; i < count; ++i) {
            const Complex* values = RowSpectrum(work, index + i) + first;
            if (i + kPrefetchRows < count)
                __builtin_prefetch(RowSpectrum(work, index + i + kPrefetchRows) + first);
            for (int k = 0; k < kStripColumns; ++k)
                work.strip[k * height + position + i] = values[k];
        }
    });
}

void FFTPlan::ScatterColumns(const Complex* strip, const IntRect& rows, int first, const Work& work) const
{
    const std::size_t height = m_height;
    ForWrappedRuns(rows.top, rows.Height(), m_height, [&](int index, int position, int count) {
        for (int i = 0; i < count; ++i) {
            Complex* values = RowSpectrum(work, index + i) + first;
            if (i + kPrefetchRows < count)
                __builtin_prefetch(RowSpectrum(work, index + i + kPrefetchRows) + first, 1);
            for (int k = 0; k < kStripColumns; ++k)
                values[k] = strip[k * height + position + i];
        }
    });
}

void FFTPlan::TransformRowsBack(const IntRect& rect, const Work& work, const RowFunction& row) const
{
    // The line holds at least twice the width: the row of the result follows the transformed one.
    float* line = AsReal(work.line);
    float* values = line + m_width;
    const float scale = 1 / (float(m_width) * float(m_height));
    for (int i = 0; i < rect.Height(); ++i) {
        fftwf_execute_dft_c2r(m_rowPlans.realBackward.get(), AsComplex(RowSpectrum(work, i)), line);
        ForWrappedRuns(rect.left, rect.Width(), m_width, [&](int index, int position, int count) {
            std::transform(line + position, line + position + count, values + index,
                           [scale](float value) { return value * scale; });
        });
        row(rect.top + i, values);
    }
}

void FFTPlan::Forward(const FloatPlane& plane, Spectrum& spectrum)
{
    Forward(PlaneRows::Of(plane), spectrum);
}

void FFTPlan::Forward(const PlaneRows& plane, Spectrum& spectrum)
{
    const Work work = GetWork();
    TransformRows(plane, work);
    const std::size_t height = m_height;
    std::fill_n(work.strip, kStripColumns * height, Complex());
    for (int first = 0; first < m_columns; first += kStripColumns) {
        GatherColumns(plane.rect, first, work);
        for (int k = 0; k < std::min(kStripColumns, m_columns - first); ++k) {
            fftwf_execute_dft(m_columnPlans.forward.get(), AsComplex(work.strip + k * height),
                              AsComplex(spectrum.Data() + (first + k) * height));
        }
    }
}

void FFTPlan::BackwardProduct(const Spectrum& a, const Spectrum& b, FloatPlane& result)
{
    BackwardProduct(a, b, result.rect, [&result](int y, const float* values) {
        std::copy_n(values, result.rect.Width(), result.At(result.rect.left, y));
    });
}

void FFTPlan::BackwardProduct(const Spectrum& a, const Spectrum& b, const IntRect& rect, const RowFunction& row)
{
    const Work work = GetWork();
    const std::size_t height = m_height;
    for (int first = 0; first < m_columns; first += kStripColumns) {
        for (int k = 0; k < std::min(kStripColumns, m_columns - first); ++k) {
            const std::size_t column = (first + k) * height;
            MultiplySpectra(a.Data() + column, b.Data() + column, work.line, m_height);
            fftwf_execute_dft(m_columnPlans.backward.get(), AsComplex(work.line), AsComplex(work.strip + k * height));
        }
        ScatterColumns(work.strip, rect, first, work);
    }
    TransformRowsBack(rect, work, row);
}

void FFTPlan::Convolve(const PlaneRows& plane, const Spectrum& kernel, const IntRect& rect, const RowFunction& row)
{
    TakeRows(plane);
    ConvolveTakenRows(kernel, rect, row);
}

void FFTPlan::TakeRows(const PlaneRows& plane)
{
    TransformRows(plane, GetWork());
    m_takenRows = plane.rect;
}

void FFTPlan::ConvolveTakenRows(const Spectrum& kernel, const IntRect& rect, const RowFunction& row)
{
    // Each strip of columns is read from the rows of the plane and written back, once convolved, to those of the
    // result: the strips take different columns, so the rows serve both.
    const Work work = GetWork();
    const std::size_t height = m_height;
    std::fill_n(work.strip, kStripColumns * height, Complex());
    for (int first = 0; first < m_columns; first += kStripColumns) {
        GatherColumns(m_takenRows, first, work);
        for (int k = 0; k < std::min(kStripColumns, m_columns - first); ++k) {
            const std::size_t column = (first + k) * height;
            fftwf_execute_dft(m_columnPlans.forward.get(), AsComplex(work.strip + k * height), AsComplex(work.line));
            MultiplySpectra(work.line, kernel.Data() + column, work.line, m_height);
            fftwf_execute_dft(m_columnPlans.backward.get(), AsComplex(work.line), AsComplex(work.results + k * height));
        }
        ScatterColumns(work.results, rect, first, work);
    }
    TransformRowsBack(rect, work, row);
}

std::vector<int> FFTPlan::ResultRows(std::span<const IntRect> rects) const
{
    // The halfway state holds a row for each of the plan's; a strip's results go to rows whose strip of columns has
    // been transformed already, so that any of them serve.
    std::vector<int> firsts;
    int next = 0;
    for (const IntRect& rect : rects) {
        const bool fits = next + rect.Height() <= m_height;
        firsts.push_back(fits ? next : -1);
        next += fits ? rect.Height() : 0;
    }
    return firsts;
}

bool FFTPlan::ConvolvesEachWithinASpectrum(std::span<const IntRect> rects) const
{
    const std::vector<int> firsts = ResultRows(rects);
    std::size_t beyond = m_height + (rects.size() - 1) * kStripColumns * m_height;
    for (std::size_t p = 0; p < rects.size(); ++p) {
        if (firsts[p] < 0)
            beyond += std::size_t(RoundUp(m_columns, kStripColumns)) * rects[p].Height();
    }
    return beyond <= std::size_t(m_columns) * m_height;
}

void FFTPlan::ConvolveEach(const PlaneRows& plane, std::span<const Product> products)
{
    // As `Convolve`, the products' results go back to the rows of the halfway state, one after another, as far as they
    // fit; the others' to rows of their own.
    const int count = int(products.size());
    const Work work = GetWork(count);
    const std::size_t height = m_height;
    const std::size_t stripSize = kStripColumns * height;
    const std::size_t rowStep = RoundUp(m_columns, kStripColumns);
    Complex* product = m_scratch->Get(4, height);
    std::vector<IntRect> rects;
    for (const Product& each : products)
        rects.push_back(each.rect);
    const std::vector<int> firsts = ResultRows(rects);
    std::vector<Work> halfway(count, work);
    for (int p = 0, own = 0; p < count; ++p) {
        halfway[p].rowSpectra = firsts[p] >= 0 ? work.rowSpectra + firsts[p] * rowStep
                                               : m_scratch->Get(5 + own++, rowStep * rects[p].Height());
    }
    TransformRows(plane, work);
    std::fill_n(work.strip, stripSize, Complex());
    for (int first = 0; first < m_columns; first += kStripColumns) {
        GatherColumns(plane.rect, first, work);
        for (int k = 0; k < std::min(kStripColumns, m_columns - first); ++k) {
            const std::size_t column = (first + k) * height;
            fftwf_execute_dft(m_columnPlans.forward.get(), AsComplex(work.strip + k * height), AsComplex(work.line));
            for (int p = 0; p < count; ++p) {
                MultiplySpectra(work.line, products[p].kernel->Data() + column, product, m_height);
                fftwf_execute_dft(m_columnPlans.backward.get(), AsComplex(product),
                                  AsComplex(work.results + p * stripSize + k * height));
            }
        }
        for (int p = 0; p < count; ++p)
            ScatterColumns(work.results + p * stripSize, products[p].rect, first, halfway[p]);
    }
    for (int p = 0; p < count; ++p)
        TransformRowsBack(products[p].rect, halfway[p], products[p].row);
}
