// The vocabulary of the pixel kernels. Highway compiles a kernel file once for every instruction set, and this header
// with it; hence the guard that toggles.
//
// A kernel walks a float image in runs of as many pixels as a vector has lanes:
//
//     for (const Run run : Runs(image.rect))
//         StoreRgb(Brighten(LoadRgb(image, run)), image, run);

#if defined(LOOK_SIMD_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef LOOK_SIMD_INL_H
#undef LOOK_SIMD_INL_H
#else
#define LOOK_SIMD_INL_H
#endif

#include "look/operations/RowAbort.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr hn::ScalableTag<float> kFloatTag;
constexpr hn::ScalableTag<std::int32_t> kIntTag;
constexpr int kLanes = hn::MaxLanes(kFloatTag);

using Floats = hn::Vec<decltype(kFloatTag)>;
using Ints = hn::Vec<decltype(kIntTag)>;
using Mask = decltype(Floats() < Floats());

HWY_INLINE Floats Splat(float value)
{
    return hn::Set(kFloatTag, value);
}

// Lets formulas mix vectors and numbers.
#define LOOK_MIXED_OPERATOR(op)                                                                                        \
    HWY_INLINE auto operator op(Floats a, float b)                                                                     \
    {                                                                                                                  \
        return a op Splat(b);                                                                                          \
    }                                                                                                                  \
    HWY_INLINE auto operator op(float a, Floats b)                                                                     \
    {                                                                                                                  \
        return Splat(a) op b;                                                                                          \
    }
LOOK_MIXED_OPERATOR(+)
LOOK_MIXED_OPERATOR(-)
LOOK_MIXED_OPERATOR(*)
LOOK_MIXED_OPERATOR(/)
LOOK_MIXED_OPERATOR(<)
LOOK_MIXED_OPERATOR(<=)
LOOK_MIXED_OPERATOR(>)
LOOK_MIXED_OPERATOR(>=)
#undef LOOK_MIXED_OPERATOR

/// NaN gives `low`, so the result is always fit to become a table index.
HWY_INLINE Floats Limit(Floats v, float low, float high)
{
    return IfThenElse(v > low, Min(v, Splat(high)), Splat(low));
}

HWY_INLINE Floats Clamp01(Floats v)
{
    return IfThenElseZero(v > 0.F, Min(v, Splat(1)));
}

HWY_INLINE Floats PositivePart(Floats v)
{
    return IfThenElseZero(v > 0.F, v);
}

/// `curve` for values strictly inside 0..1; the others are held to that range.
HWY_INLINE Floats InsideUnit(Floats v, Floats curve)
{
    return IfThenElse(And(v > 0.F, v < 1.F), curve, Clamp01(v));
}

/// Rises from 0 at t = 0 to 1 at t = 1, and is level outside.
HWY_INLINE Floats SmoothStep(Floats t)
{
    t = Clamp01(t);
    return (3.F - 2.F * t) * t * t;
}

/// The hyperbola through (0, 0), (0.5, `height`) and (1, 1); the identity for a height of 0.5.
HWY_INLINE Floats Bias(Floats x, float height)
{
    return Clamp01(x * height / ((1 - 2 * height) * (1.F - x) + height));
}

HWY_INLINE Ints Truncate(Floats v)
{
    return hn::ConvertTo(kIntTag, v);
}

HWY_INLINE Floats LookUp(const float* table, Ints index)
{
    return hn::GatherIndex(kFloatTag, table, index);
}

/// Reads a table of `size` entries, laid over 0..1, with linear interpolation.
HWY_INLINE Floats Interpolate(const float* table, int size, Floats v)
{
    const Floats position = Clamp01(v) * float(size - 1);
    const Ints index = Min(Truncate(position), hn::Set(kIntTag, size - 2));
    const Floats low = LookUp(table, index);
    return low + (LookUp(table + 1, index) - low) * (position - hn::ConvertTo(kFloatTag, index));
}

/// For positive values; good to about 1e-7.
HWY_INLINE Floats Log2(Floats v)
{
    // Split off the exponent so that the rest lies between the square roots of a half and of two.
    constexpr std::int32_t kRootOfHalfBits = 0x3f3504f3;
    const Ints bits = hn::BitCast(kIntTag, v);
    const Ints exponent = hn::ShiftRight<23>(bits - hn::Set(kIntTag, kRootOfHalfBits));
    const Floats rest = hn::BitCast(kFloatTag, bits - hn::ShiftLeft<23>(exponent));

    const Floats t = (rest - 1.F) / (rest + 1.F);
    const Floats t2 = t * t;
    const Floats series = 2.8853901F + t2 * (0.96179669F + t2 * (0.57707802F + t2 * 0.41219858F));
    return hn::ConvertTo(kFloatTag, exponent) + t * series;
}

HWY_INLINE Floats Exp2(Floats v)
{
    v = Limit(v, -120, 120);
    const Ints whole = hn::NearestInt(v);
    const Floats f = v - hn::ConvertTo(kFloatTag, whole);
    const Floats tail = 0.055504109F + f * (0.0096181291F + f * (0.0013333558F + f * 0.00015403530F));
    const Floats series = 1.F + f * (0.69314718F + f * (0.24022651F + f * tail));
    return series * hn::BitCast(kFloatTag, hn::ShiftLeft<23>(whole + hn::Set(kIntTag, 127)));
}

/// 0 for a base that is not positive.
HWY_INLINE Floats Pow(Floats base, Floats exponent)
{
    return IfThenElseZero(base > 0.F, Exp2(exponent * Log2(base)));
}

HWY_INLINE Floats Pow(Floats base, float exponent)
{
    return Pow(base, Splat(exponent));
}

/// Up to `kLanes` pixels of one row.
struct Run {
    int x;
    int y;
    int count;

    Floats Columns() const { return hn::Iota(kFloatTag, 0) + float(x); }
};

/// The runs that cover a rectangle, row by row. It asks an abort tester after every row: the one it is given, else
/// that of the thread's `RowAbortScope`, if any.
class Runs {
public:
    explicit Runs(const IntRect& rect, const AbortTester* abortTester = nullptr)
        : m_rect(rect.IsEmpty() ? IntRect() : rect), m_abortTester(abortTester ? abortTester : RowAbortTester()),
          m_x(m_rect.left), m_y(m_rect.top)
    {}

    Runs begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }
    bool operator==(std::default_sentinel_t) const { return m_y >= m_rect.bottom; }
    Run operator*() const { return {m_x, m_y, std::min(kLanes, m_rect.right - m_x)}; }

    void operator++()
    {
        m_x += kLanes;
        if (m_x >= m_rect.right) {
            m_x = m_rect.left;
            ++m_y;
            if (m_abortTester)
                m_abortTester->ThrowIfAborted();
        }
    }

private:
    IntRect m_rect;
    const AbortTester* m_abortTester;
    int m_x;
    int m_y;
};

HWY_INLINE IntRect RowOf(const IntRect& rect, int y)
{
    return {rect.left, y, rect.right, y + 1};
}

/// The general case, for the end of a row and for pixels with alpha.
[[maybe_unused]] HWY_NOINLINE Floats LoadStrided(const float* first, int step, int count)
{
    HWY_ALIGN float lanes[kLanes] = {};
    for (int i = 0; i < std::min(count, kLanes); ++i)
        lanes[i] = first[i * step];
    return hn::Load(kFloatTag, lanes);
}

[[maybe_unused]] HWY_NOINLINE void StoreStrided(Floats v, float* first, int step, int count)
{
    HWY_ALIGN float lanes[kLanes];
    hn::Store(v, kFloatTag, lanes);
    for (int i = 0; i < std::min(count, kLanes); ++i)
        first[i * step] = lanes[i];
}

HWY_INLINE void StoreFloats(Floats v, float* first, int count)
{
    if (HWY_LIKELY(count == kLanes))
        hn::StoreU(v, kFloatTag, first);
    else
        StoreStrided(v, first, 1, count);
}

HWY_INLINE Floats LoadChannel(const OVImageBuffer& image, Run run, int channel = 0)
{
    const float* first = image.At<float>(run.x, run.y) + channel;
    if (HWY_LIKELY(run.count == kLanes && image.pixelStep == 1))
        return hn::LoadU(kFloatTag, first);
    return LoadStrided(first, image.pixelStep, run.count);
}

HWY_INLINE void StoreChannel(Floats v, OVImageBuffer& image, Run run, int channel = 0)
{
    float* first = image.At<float>(run.x, run.y) + channel;
    if (HWY_LIKELY(image.pixelStep == 1))
        StoreFloats(v, first, run.count);
    else
        StoreStrided(v, first, image.pixelStep, run.count);
}

struct Rgb {
    Floats r;
    Floats g;
    Floats b;
};

HWY_INLINE Rgb LoadRgb(const OVImageBuffer& image, Run run)
{
    const float* first = image.At<float>(run.x, run.y);
    const int step = image.pixelStep;
    if (HWY_UNLIKELY(run.count != kLanes || step != 3)) {
        return {LoadStrided(first, step, run.count), LoadStrided(first + 1, step, run.count),
                LoadStrided(first + 2, step, run.count)};
    }
    Rgb color;
    hn::LoadInterleaved3(kFloatTag, first, color.r, color.g, color.b);
    return color;
}

/// Leaves alpha as it is.
HWY_INLINE void StoreRgb(const Rgb& color, OVImageBuffer& image, Run run)
{
    float* first = image.At<float>(run.x, run.y);
    const int step = image.pixelStep;
    if (HWY_UNLIKELY(run.count != kLanes || step != 3)) {
        StoreStrided(color.r, first, step, run.count);
        StoreStrided(color.g, first + 1, step, run.count);
        StoreStrided(color.b, first + 2, step, run.count);
    } else {
        hn::StoreInterleaved3(color.r, color.g, color.b, kFloatTag, first);
    }
}

/// Applies a function to each channel.
template <typename Function>
HWY_INLINE Rgb Each(const Rgb& c, const Function& function)
{
    return {function(c.r), function(c.g), function(c.b)};
}

template <typename Function>
HWY_INLINE Rgb Each(const Rgb& c, const Rgb& other, const Function& function)
{
    return {function(c.r, other.r), function(c.g, other.g), function(c.b, other.b)};
}

HWY_INLINE Rgb Splat(const std::array<float, 3>& color)
{
    return {Splat(color[0]), Splat(color[1]), Splat(color[2])};
}

HWY_INLINE Rgb Clamp01(const Rgb& c)
{
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
}

HWY_INLINE Rgb Select(Mask mask, const Rgb& yes, const Rgb& no)
{
    return {IfThenElse(mask, yes.r, no.r), IfThenElse(mask, yes.g, no.g), IfThenElse(mask, yes.b, no.b)};
}

HWY_INLINE Rgb operator*(const Rgb& c, Floats factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

HWY_INLINE Rgb operator*(const Rgb& a, const Rgb& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

/// Writes `function(value)` for each colour value of a grey or RGB image.
template <typename Function>
HWY_INLINE void MapColors(const OVImageBuffer& source, OVImageBuffer& destination, Run run, const Function& function)
{
    if (source.organization.colorChannels == 1)
        StoreChannel(function(LoadChannel(source, run)), destination, run);
    else
        StoreRgb(Each(LoadRgb(source, run), function), destination, run);
}

/// The same in place.
template <typename Function>
HWY_INLINE void UpdateColors(OVImageBuffer& image, Run run, const Function& function)
{
    MapColors(image, image, run, function);
}

/// The same with `function(value, the value of other)`.
template <typename Function>
HWY_INLINE void UpdateColors(OVImageBuffer& image, const OVImageBuffer& other, Run run, const Function& function)
{
    if (image.organization.colorChannels == 1)
        StoreChannel(function(LoadChannel(image, run), LoadChannel(other, run)), image, run);
    else
        StoreRgb(Each(LoadRgb(image, run), LoadRgb(other, run), function), image, run);
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
