#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <functional>

/// A four-character code: a 32-bit number whose big-endian bytes spell the code. Codes key parameters, metadata
/// fields and messages. The default value, 0, is "no code".
class FourCC {
public:
    constexpr FourCC() = default;
    constexpr explicit FourCC(std::uint32_t value) : m_value(value) {}
    constexpr explicit FourCC(const char (&code)[5])
    {
        for (int i = 0; i < 4; ++i)
            m_value = m_value << 8 | static_cast<unsigned char>(code[i]);
    }

    constexpr std::uint32_t Value() const { return m_value; }
    constexpr bool IsNull() const { return m_value == 0; }

    /// The four bytes as Latin-1 text, up to the first zero byte.
    QString ToString() const;

    friend constexpr auto operator<=>(const FourCC&, const FourCC&) = default;

private:
    std::uint32_t m_value = 0;
};

Q_DECLARE_METATYPE(FourCC)

inline uint qHash(FourCC code, uint seed = 0)
{
    return qHash(code.Value(), seed);
}

template <>
struct std::hash<FourCC> {
    std::size_t operator()(FourCC code) const noexcept { return code.Value(); }
};
