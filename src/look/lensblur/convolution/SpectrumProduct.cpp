#include "look/lensblur/convolution/SpectrumProduct.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/lensblur/convolution/SpectrumProduct.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

/// On pairs of floats, real and imaginary: each vector holds whole complex numbers.
void MultiplySpectra(const float* a, const float* b, float* product, int count)
{
    constexpr hn::ScalableTag<float> d;
    const int floats = 2 * count;
    [[maybe_unused]] const int lanes = int(hn::Lanes(d));
    int i = 0;
#if HWY_TARGET != HWY_SCALAR
    for (; i + lanes <= floats; i += lanes) {
        const auto x = hn::LoadU(d, a + i);
        const auto y = hn::LoadU(d, b + i);
        // (re re, re im) and (im im, im re), the second's sign taken as the formula's.
        const auto straight = hn::Mul(hn::DupEven(x), y);
        const auto crossed = hn::Mul(hn::DupOdd(x), hn::Reverse2(d, y));
        hn::StoreU(hn::OddEven(hn::Add(straight, crossed), hn::Sub(straight, crossed)), d, product + i);
    }
#endif
    for (; i < floats; i += 2) {
        const float real = a[i] * b[i] - a[i + 1] * b[i + 1];
        const float imaginary = a[i] * b[i + 1] + a[i + 1] * b[i];
        product[i] = real;
        product[i + 1] = imaginary;
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(MultiplySpectra);

void MultiplySpectra(const std::complex<float>* a, const std::complex<float>* b, std::complex<float>* product,
                     int count)
{
    HWY_DYNAMIC_DISPATCH(MultiplySpectra)
    (reinterpret_cast<const float*>(a), reinterpret_cast<const float*>(b), reinterpret_cast<float*>(product), count);
}

#endif
