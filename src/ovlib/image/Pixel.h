#pragma once

#include "ovlib/image/PixelOrganization.h"
#include "ovlib/image/Sample.h"

#include <algorithm>
#include <array>
#include <initializer_list>

/// One pixel seen through its organisation. It either holds its own samples or refers to those of an image.
template <typename T>
class Pixel {
public:
    static constexpr int kMaxChannels = 6;

    /// A free-standing pixel; samples that are not given are 0.
    explicit Pixel(const PixelOrganization& layout = {}, std::initializer_list<T> samples = {}) : organization(layout)
    {
        std::copy_n(samples.begin(), std::min(samples.size(), m_storage.size()), m_storage.begin());
    }

    /// A pixel that reads and writes samples held elsewhere.
    static Pixel Bound(const PixelOrganization& layout, T* samples)
    {
        Pixel pixel(layout);
        pixel.m_bound = samples;
        return pixel;
    }

    T* Values() { return m_bound ? m_bound : m_storage.data(); }
    const T* Values() const { return m_bound ? m_bound : m_storage.data(); }

    T& operator[](int index) { return Values()[index]; }
    T operator[](int index) const { return Values()[index]; }

    /// Colour sample `index`, wherever alpha sits.
    T& Color(int index) { return Values()[organization.FirstColorIndex() + index]; }
    T Color(int index) const { return Values()[organization.FirstColorIndex() + index]; }

    /// A pixel without alpha is opaque.
    T Alpha() const { return organization.hasAlpha ? Values()[organization.AlphaIndex()] : kFullSample<T>; }

    /// Does nothing on a pixel without alpha.
    void SetAlpha(T alpha)
    {
        if (organization.hasAlpha)
            Values()[organization.AlphaIndex()] = alpha;
    }

    /// Becomes `top` laid over `bottom`, with straight alpha; for 8-bit and 16-bit samples. Where both are
    /// transparent the colour stays as it was; alpha is written only when `bottom` has one.
    void CompositeFramebuffer(const Pixel& top, const Pixel& bottom);

    PixelOrganization organization;

private:
    std::array<T, kMaxChannels> m_storage{};
    T* m_bound = nullptr;
};

template <typename T>
void SetOpaqueAlpha(Pixel<T>& pixel)
{
    pixel.SetAlpha(kFullSample<T>);
}
