#pragma once

#include "ovlib/color/ToneTable.h"
#include "ovlib/image/PixelOrganization.h"

#include <QString>

#include <mutex>
#include <optional>

/// An ICC profile, opened by Little CMS. It never changes and any thread may use it.
class ColorProfileWrapper {
public:
    /// Bytes that are no profile give a wrapper that is not open.
    explicit ColorProfileWrapper(IccProfileBytes bytes);

    /// sRGB, Adobe RGB or ProPhoto RGB, described as `name`.
    ColorProfileWrapper(ColorSpaceId builtIn, const QString& name);

    bool IsOpen() const { return m_handle != nullptr; }
    bool IsUsableAsInput() const;
    bool IsUsableAsOutput() const;
    const IccProfileBytes& Bytes() const { return m_bytes; }

    /// In English; empty when there is none.
    QString Description() const;

    /// Of the green tone curve; none for a profile without one.
    std::optional<float> EstimateGamma() const;

    /// Makes the tables of the tone curves now, which the first transform from or to the profile would otherwise
    /// make, a millisecond or so of work. A caller that comes while another thread makes them waits for that one.
    void PrepareToneCurves() const { ToneCurves(); }

private:
    friend class ColorTransformWrapper;

    /// The red, green and blue tone curves, or three times the gray one; null where the profile has none.
    struct Curves {
        std::array<std::shared_ptr<const ToneTable>, 3> toLinear;
        std::array<std::shared_ptr<const ToneTable>, 3> fromLinear;
    };
    const Curves& ToneCurves() const;

    /// RGB to XYZ, row by row, when the profile is no more than that and its tone curves.
    std::optional<std::array<double, 9>> ShaperMatrix() const;

    std::shared_ptr<void> m_handle;
    IccProfileBytes m_bytes;
    mutable std::once_flag m_curvesMade;
    mutable Curves m_curves;
};
