/*
 * Stores a square of colour codes, answers whether it is a Bayer or X-Trans mosaic, and unpacks
 * one from a packed word. Derived patterns are built through Generate and so pass the
 * constructor's checks again.
 */
#include "raw/demosaic/CfaPattern.h"

#include <algorithm>

CfaPattern::CfaPattern(const std::vector<std::vector<int>>& rows)
{
    const bool square = std::ranges::all_of(rows, [&](const auto& row) { return row.size() == rows.size(); });
    if (!square || rows.size() > kMaxSize)
        return;

    // Entries beyond `m_size` stay 0, which the defaulted comparison and IsXTrans rely on, as both
    // look at the whole array.
    m_size = static_cast<int>(rows.size());
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            const int code = rows[y][x];
            m_codes[y][x] = code >= Cfa::Red && code <= Cfa::SecondGreen ? code : Cfa::AllColours;
        }
    }
}

CfaPattern CfaPattern::StartingAt(int y, int x) const
{
    return Generate(m_size, [&](int row, int column) { return At(y + row, x + column); });
}

CfaPattern CfaPattern::WithGreensMerged() const
{
    return Generate(m_size, [&](int y, int x) { return At(y, x) == Cfa::SecondGreen ? Cfa::Green : At(y, x); });
}

bool CfaPattern::IsBayer() const
{
    if (m_size != 2 && m_size != 4)
        return false;

    const CfaPattern merged = WithGreensMerged();
    if (merged != merged.StartingAt(2, 0) || merged != merged.StartingAt(0, 2))
        return false;

    // Shifts by a column if needed to bring a green to (0, 0). Red-green over green-blue becomes
    // green-red over blue-green, which leaves red and blue on the other diagonal.
    const CfaPattern cell = merged.StartingAt(0, merged.At(0, 0) == Cfa::Green ? 0 : 1);
    // The braces select the overload that returns values; two plain arguments would give
    // references to expired temporaries.
    const auto [low, high] = std::minmax({cell.At(0, 1), cell.At(1, 0)});
    return cell.At(0, 0) == Cfa::Green && cell.At(1, 1) == Cfa::Green && low == Cfa::Red && high == Cfa::Blue;
}

bool CfaPattern::IsXTrans() const
{
    return m_size == kXTransSize &&
           std::ranges::all_of(m_codes, [](const auto& row) { return std::ranges::max(row) <= Cfa::Blue; });
}

CfaPattern BuildCfaPattern(std::uint32_t filters, int size)
{
    constexpr std::uint32_t kFirstPackedWord = 1000;
    return CfaPattern::Generate(size, [&](int y, int x) {
        if (filters < kFirstPackedWord)
            return Cfa::AllColours;
        // The word holds eight rows of two columns: site (1, 1) is read from bits 6 and 7, and so
        // is (9, 1).
        return static_cast<int>(filters >> ((((y * 2) & 14) | (x & 1)) * 2)) & 3;
    });
}
