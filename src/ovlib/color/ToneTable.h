#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <vector>

/// A curve over 0..1, tabulated at the floats whose low mantissa bits are zero. Equally many entries in every octave
/// keep it exact to a few millionths even where a gamma curve is steep.
struct ToneTable {
    static constexpr int kOctaves = 32;
    static constexpr int kFractionBits = 15; ///< The low bits of a float, which lie between two entries.
    static constexpr int kLastIndex = kOctaves << (23 - kFractionBits);
    static constexpr std::int32_t kFirstBits = (127 - kOctaves) << 23; ///< Everything below counts as 0.

    template <typename Curve>
    explicit ToneTable(Curve curve)
    {
        values[0] = curve(0.F);
        for (int i = 1; i <= kLastIndex; ++i)
            values[i] = curve(std::bit_cast<float>(kFirstBits + (i << kFractionBits)));
        values.back() = values[kLastIndex];
        for (int i = 0; i <= kLastIndex; ++i) {
            pairs[i] = std::uint64_t{std::bit_cast<std::uint32_t>(values[i])} |
                       std::uint64_t{std::bit_cast<std::uint32_t>(values[i + 1])} << 32;
        }
        for (int i = 0; i < 256; ++i)
            ofByte[i] = curve(float(i) / 255);
    }

    static constexpr int kWorkingWhite = 32768; ///< Of the 2-byte samples of working images.

    /// `values` between its entries, held to 0..1: the interpolation that a vector of floats gets, one at a time.
    float Interpolated(float x) const
    {
        constexpr float kLowest = std::bit_cast<float>(kFirstBits);
        const float limited = x > kLowest ? std::min(x, 1.F) : kLowest;
        const std::int32_t bits = std::bit_cast<std::int32_t>(limited) - kFirstBits;
        const int index = bits >> kFractionBits;
        const float fraction = float(bits & ((1 << kFractionBits) - 1)) * (1.F / (1 << kFractionBits));
        const float value = values[index] + (values[index + 1] - values[index]) * fraction;
        return value > 0 ? std::min(value, 1.F) : 0.F;
    }

    /// `Interpolated` at every working code 0..kWorkingWhite, so that such samples need one look-up, not two and the
    /// arithmetic between them. Made on first use; any thread may ask.
    const std::vector<float>& OfWorkingCodes() const
    {
        std::call_once(m_workingCodesMade, [this] {
            m_ofWorkingCode.resize(kWorkingWhite + 1);
            for (int code = 0; code <= kWorkingWhite; ++code)
                m_ofWorkingCode[code] = Interpolated(float(code) * (1.F / kWorkingWhite));
        });
        return m_ofWorkingCode;
    }

    /// For each entry of `values`, what 8-bit output its interval gives, made on first use by `make` and kept: see
    /// the output conversion, which alone knows how its arithmetic rounds. Any thread may ask.
    template <typename Make>
    const std::vector<std::uint32_t>& ByteSteps(const Make& make) const
    {
        std::call_once(m_byteStepsMade, [&] { m_byteSteps = make(*this); });
        return m_byteSteps;
    }

    std::array<float, kLastIndex + 2> values;
    /// Each entry of `values` beside the next, in the low and the high half, so that one look-up finds both.
    std::array<std::uint64_t, kLastIndex + 1> pairs;
    std::array<float, 256> ofByte;

private:
    mutable std::once_flag m_byteStepsMade;
    mutable std::vector<std::uint32_t> m_byteSteps;
    mutable std::once_flag m_workingCodesMade;
    mutable std::vector<float> m_ofWorkingCode;
};
