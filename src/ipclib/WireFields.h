#pragma once

// The compound fields of the link's records.

#include "ipclib/InterProcessException.h"
#include "ovlib/geometry/IntRect.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

/// A rectangle as it travels: note the order of the edges.
struct WireRect {
    std::int32_t left = 0, right = 0, top = 0, bottom = 0;

    static WireRect From(const IntRect& rect) { return {rect.left, rect.right, rect.top, rect.bottom}; }
    IntRect ToIntRect() const { return {left, top, right, bottom}; }
};

/// A zero-terminated 8-bit text in a field of N bytes.
template <std::size_t N>
struct WireText {
    std::array<char, N> bytes{};

    /// Cuts the text to leave room for the zero.
    void Set(const std::string& text)
    {
        bytes.fill(0);
        text.copy(bytes.data(), N - 1);
    }

    std::string Get() const { return {bytes.data(), strnlen(bytes.data(), N)}; }
    bool IsEmpty() const { return bytes[0] == 0; }

    /// The text as the name of a shared buffer, which must end within the field.
    std::string BufferName() const
    {
        std::string name = Get();
        if (name.size() == N)
            throw InterProcessException("IPC cannot create file mapping");
        return name;
    }
};

/// A zero-terminated UTF-16 text in a field of N bytes, which may lie at an odd offset.
template <std::size_t N>
struct WireUnicodeText {
    static constexpr int kMaxUnits = N / 2 - 1;

    std::array<char, N> bytes{};

    void Set(const QString& text)
    {
        bytes.fill(0);
        std::memcpy(bytes.data(), text.utf16(), std::min(text.size(), kMaxUnits) * sizeof(char16_t));
    }

    QString Get() const
    {
        std::array<char16_t, kMaxUnits + 1> units{};
        std::memcpy(units.data(), bytes.data(), kMaxUnits * sizeof(char16_t));
        return QStringView(units.data()).toString();
    }
};

/// Red, green, blue and alpha, each 0..255; or the components of another colour model.
using WireColor = std::array<std::uint16_t, 4>;

/// How the pixels of a block are laid out.
struct WireLayout {
    std::uint8_t colorMode = 0; ///< The low 8 bits of the colour model.
    std::uint8_t colorChannels = 0;
    std::uint8_t hasAlpha = 0;
};
