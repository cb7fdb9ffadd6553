#pragma once

#include <complex>

/// `product[i] = a[i] * b[i]` for `count` complex numbers, each part rounded as the plain formula rounds it (the real
/// part a.re * b.re - a.im * b.im, the imaginary a.re * b.im + a.im * b.re), in vectors. `product` may be `a`.
void MultiplySpectra(const std::complex<float>* a, const std::complex<float>* b, std::complex<float>* product,
                     int count);
