/*
 * Patches the strip tables of a TIFF held in memory, so that a program that copies the file
 * handles two bytes a strip in place of the real samples. `FindTables` parses and bounds-checks
 * the first directory, and the unchecked reads and writes of `Table` rely on it. `Find` and
 * `ForStandIns` record the real lengths and the place of the length table. `Shrink` and `Restore`
 * overwrite the values of that table alone, while `Fit` parses the copied file afresh and writes
 * real lengths and offsets into it.
 */
#include "FrameworkLib/imageio/TiffStrips.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kStripByteCounts = 279;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;
// Tag and type of two bytes each, then count and value of four each.
constexpr std::size_t kEntryBytes = 12;
/// Even, so that the writer adds no byte after a strip.
constexpr std::uint32_t kShrunkLength = 2;

// Copies the bytes out, since a value in a file need not be aligned for its type.
template <typename T>
std::optional<T> ReadAt(std::span<const char> file, std::size_t at)
{
    // The first test keeps the unsigned subtraction from wrapping when `at` lies beyond the end.
    if (at > file.size() || file.size() - at < sizeof(T))
        return std::nullopt;
    T value;
    std::memcpy(&value, file.data() + at, sizeof(T));
    return value;
}

} // namespace

// `i` must be below `count`, and `file` laid out as the one the table was found in; the reads are
// dereferenced untested because `FindTables` has checked the table's whole range.
std::uint32_t TiffStrips::Table::Get(std::span<const char> file, std::size_t i) const
{
    return width == 2 ? *ReadAt<std::uint16_t>(file, values + 2 * i) : *ReadAt<std::uint32_t>(file, values + 4 * i);
}

// A 2-byte table keeps only the low 16 bits of `value`, so the width must be settled before real
// lengths are written.
void TiffStrips::Table::Set(std::span<char> file, std::size_t i, std::uint32_t value) const
{
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(file.data() + values + width * i, width == 2 ? static_cast<const void*>(&narrow) : &value, width);
}

std::optional<std::pair<TiffStrips::Table, TiffStrips::Table>> TiffStrips::FindTables(std::span<const char> file)
{
    // The values are read as they lie, so the file must be in this machine's order, which is little-endian here.
    static_assert(std::endian::native == std::endian::little);
    if (file.size() < 8 || std::memcmp(file.data(), "II*\0", 4) != 0)
        return std::nullopt;
    const auto directory = ReadAt<std::uint32_t>(file, 4);
    const auto entries = directory ? ReadAt<std::uint16_t>(file, *directory) : std::nullopt;
    if (!entries)
        return std::nullopt;
    std::optional<Table> offsets, lengths;
    for (std::size_t i = 0; i < *entries; ++i) {
        // The directory opens with its 2-byte entry count: for a directory at 8, the entries start
        // at 10, 22, 34.
        const std::size_t at = *directory + 2 + i * kEntryBytes;
        const auto tag = ReadAt<std::uint16_t>(file, at);
        const auto type = ReadAt<std::uint16_t>(file, at + 2);
        const auto count = ReadAt<std::uint32_t>(file, at + 4);
        const auto value = ReadAt<std::uint32_t>(file, at + 8);
        if (!tag || !type || !count || !value)
            return std::nullopt;
        if (*tag != kStripOffsets && *tag != kStripByteCounts)
            continue;
        // Lengths that all fit in 16 bits are written as such.
        if (*count == 0 || !(*type == kLong || (*type == kShort && *tag == kStripByteCounts)))
            return std::nullopt;
        // Two short values take 2 * 2 = 4 bytes and lie in the entry; three take 6, so the entry
        // then holds their offset.
        const std::uint32_t width = *type == kShort ? 2 : 4;
        // Values that fit in four bytes lie in the entry itself.
        const Table table{at, std::uint64_t(*count) * width <= 4 ? at + 8 : std::size_t(*value), *count, width};
        // Dividing the room that is left avoids a product that could overflow; the first test
        // keeps the subtraction from wrapping.
        if (table.values > file.size() || (file.size() - table.values) / width < table.count)
            return std::nullopt;
        (*tag == kStripOffsets ? offsets : lengths) = table;
    }
    if (!offsets || !lengths || offsets->count != lengths->count)
        return std::nullopt;
    return std::pair{*offsets, *lengths};
}

std::optional<TiffStrips> TiffStrips::Find(std::span<char> file)
{
    const auto tables = FindTables(file);
    if (!tables)
        return std::nullopt;
    const auto [offsets, lengths] = *tables;
    TiffStrips strips;
    strips.m_lengthTable = lengths;
    strips.m_first = offsets.Get(file, 0);
    // 64 bits wide, so that the sum of many 32-bit lengths cannot wrap and pass for a valid
    // offset.
    std::uint64_t next = strips.m_first;
    for (std::uint32_t i = 0; i < offsets.count; ++i) {
        const std::uint32_t offset = offsets.Get(file, i);
        const std::uint32_t length = lengths.Get(file, i);
        // Strips of 50 and 30 bytes from offset 100 must have the offsets 100 and 150. A gap or
        // overlap would break `Samples` and `Fit`, which work with the first offset and the
        // lengths alone.
        if (offset != next || length < kShrunkLength || length % 2 != 0)
            return std::nullopt;
        next += length;
        strips.m_lengths.push_back(length);
    }
    // `next` is now the end of the last strip; other data may follow it.
    if (next > file.size())
        return std::nullopt;
    return strips;
}

std::optional<TiffStrips> TiffStrips::ForStandIns(std::string& file, std::vector<std::uint32_t> lengths)
{
    std::optional<TiffStrips> strips = Find(file);
    if (!strips || strips->m_lengths.size() != lengths.size() ||
        std::ranges::any_of(strips->m_lengths, [](std::uint32_t length) { return length != kShrunkLength; }))
        return std::nullopt;

    // A reference, so that the widened table is the one that `Fit` later compares widths with.
    Table& table = strips->m_lengthTable;
    const bool wide = std::ranges::any_of(lengths, [](std::uint32_t length) { return length > UINT16_MAX; });
    // A single 4-byte value fits in the entry. For more, a new table goes at the end: with three
    // strips and a file of 1001 bytes, it starts at 1002 and the file grows to 1014. The old
    // values stay where they were, but the entry no longer points to them.
    if (wide && table.width == 2) {
        table.width = 4;
        table.values = table.entry + 8;
        if (table.count > 1) {
            // Values start on a word boundary.
            file.resize(file.size() + file.size() % 2);
            // The entry holds the table's place as a 32-bit offset.
            if (file.size() > UINT32_MAX - std::size_t{4} * table.count)
                return std::nullopt;
            table.values = file.size();
            file.resize(file.size() + std::size_t{4} * table.count);
            const auto at = static_cast<std::uint32_t>(table.values);
            std::memcpy(file.data() + table.entry + 8, &at, sizeof at);
        }
        // Without the new type, a reader would still take the values as two bytes each.
        const std::uint16_t type = kLong;
        std::memcpy(file.data() + table.entry + 2, &type, sizeof type);
        for (std::size_t i = 0; i < table.count; ++i)
            table.Set(file, i, kShrunkLength);
    }
    // From here on the object holds the real lengths, while the file still has the shrunk ones.
    strips->m_lengths = std::move(lengths);
    return strips;
}

// The offsets and samples stay untouched, so `Restore` has only the lengths to put back. Both need
// the file with its length table where it was found.
void TiffStrips::Shrink(std::span<char> file) const
{
    for (std::size_t i = 0; i < m_lengths.size(); ++i)
        m_lengthTable.Set(file, i, kShrunkLength);
}

void TiffStrips::Restore(std::span<char> file) const
{
    for (std::size_t i = 0; i < m_lengths.size(); ++i)
        m_lengthTable.Set(file, i, m_lengths[i]);
}

// The checks up to the last loop leave `written` as it was; that loop changes it as it goes, so
// after an empty result its contents are not to be used.
std::optional<std::size_t> TiffStrips::Fit(std::span<char> written) const
{
    const auto tables = FindTables(written);
    if (!tables || tables->first.count != m_lengths.size())
        return std::nullopt;
    const auto [offsets, lengths] = *tables;
    // The writer keeps each table's type, so every real length fits the lengths' table.
    if (lengths.width != m_lengthTable.width)
        return std::nullopt;
    // With three strips from offset 1000, the file must be exactly 1006 bytes long.
    const std::uint32_t first = offsets.Get(written, 0);
    // The shrunk strips must be the file's last bytes, one after the other.
    if (first > written.size() || (written.size() - first) / kShrunkLength != m_lengths.size() ||
        (written.size() - first) % kShrunkLength != 0)
        return std::nullopt;
    for (std::uint32_t i = 0; i < offsets.count; ++i) {
        if (offsets.Get(written, i) != first + kShrunkLength * i || lengths.Get(written, i) != kShrunkLength)
            return std::nullopt;
    }
    // From 1000, lengths of 500, 300 and 70 give the offsets 1000, 1500 and 1800. Each offset must
    // fit in 32 bits.
    std::uint64_t next = first;
    for (std::uint32_t i = 0; i < offsets.count; ++i) {
        if (next > UINT32_MAX)
            return std::nullopt;
        offsets.Set(written, i, std::uint32_t(next));
        lengths.Set(written, i, m_lengths[i]);
        next += m_lengths[i];
    }
    return first;
}

// One view covers all strips because `Find` accepts only adjoining ones; it points into the
// caller's `file`.
std::string_view TiffStrips::Samples(std::string_view file) const
{
    std::size_t total = 0;
    for (const std::uint32_t length : m_lengths)
        total += length;
    return file.substr(m_first, total);
}
