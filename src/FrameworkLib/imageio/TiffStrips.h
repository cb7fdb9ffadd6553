#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The strips of a little-endian TIFF as libtiff lays them out in memory: one after the other, each of an even length,
/// with their tables of offsets and lengths in the first directory. While their lengths are shrunk, a metadata writer
/// that copies the whole file copies only a few bytes of each strip; the lengths and offsets of the file it writes are
/// then made those of the real strips, which follow it as they lie.
class TiffStrips {
public:
    /// Nothing when the file is not laid out so.
    static std::optional<TiffStrips> Find(std::span<char> file);

    /// For a file whose strips are stand-ins of the shrunk length, written in place of strips of `lengths` that go to
    /// the target from elsewhere: where one of those lengths needs more than two bytes, the file's table of lengths is
    /// widened to four bytes a value (added at its end), as it is in a file that holds the real strips. `Fit` then
    /// gives the head of the file with the real strips. Nothing when the file is not laid out so.
    static std::optional<TiffStrips> ForStandIns(std::string& file, std::vector<std::uint32_t> lengths);

    /// Gives every strip of `file` the shrunk length; `Restore` gives their own back.
    void Shrink(std::span<char> file) const;
    void Restore(std::span<char> file) const;

    /// Fits `written`, a file made from the shrunk one whose strips come last, to the real strips, and gives the length
    /// of its part before them; nothing when it is not laid out so.
    std::optional<std::size_t> Fit(std::span<char> written) const;

    /// The strips of the file given to `Find`; not for stand-ins.
    std::string_view Samples(std::string_view file) const;

private:
    struct Table {
        std::size_t entry = 0;  ///< Where the table's entry in the directory starts in the file.
        std::size_t values = 0; ///< Where the table's values start in the file.
        std::uint32_t count = 0;
        std::uint32_t width = 4; ///< Bytes a value: 2 or 4.

        std::uint32_t Get(std::span<const char> file, std::size_t i) const;
        void Set(std::span<char> file, std::size_t i, std::uint32_t value) const;
    };
    static std::optional<std::pair<Table, Table>> FindTables(std::span<const char> file);

    std::vector<std::uint32_t> m_lengths;
    std::uint32_t m_first = 0; ///< The offset of the first strip.
    Table m_lengthTable;
};
