#include "FrameworkLib/imageio/JpegRowStarts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kMostCodeBits = 16;
constexpr int kMostExtraBits = 15;
constexpr int kCoefficients = DCTSIZE2;
/// The largest DC value of 8-bit samples, after the level shift: beyond it the data is damaged.
constexpr int kLargestDc = 2047;
/// Codes of at most these bits are found in one look-up.
constexpr int kLookupBits = 11;
/// Bytes un-stuffed at a time, ahead of the codes that are read.
constexpr std::size_t kUnstuffChunk = std::size_t{1} << 16;

/// A Huffman table as the decoder makes it from the file's: the same codes, the same symbols.
struct Table {
    /// For each first `kLookupBits` bits: the length of the code they begin with and its symbol, as length << 8 |
    /// symbol; 0 where the code is longer.
    std::array<std::uint16_t, 1 << kLookupBits> lookup{};
    std::array<std::int32_t, kMostCodeBits + 1> maxCode{}; ///< The largest code of each length, -1 where none.
    std::array<std::int32_t, kMostCodeBits + 1> offset{};  ///< From a code of each length to its symbol's index.
    std::array<std::uint8_t, 256> symbols{};
    int count = 0;
    /// For an AC table, the same first bits give the codes that they hold whole, one or two, with the bits of their
    /// coefficients: a `Steps`, 0 where the first code is longer.
    std::array<std::uint32_t, 1 << kLookupBits> steps{};
    /// The code of each DC category, and its length; 0 where the table has none.
    std::array<std::uint32_t, kMostExtraBits + 1> dcCode{};
    std::array<int, kMostExtraBits + 1> dcLength{};
};

/// How far an AC symbol moves on in its block: past its run of zeros and its coefficient, past 16 zeros, or 0 at the
/// end of the block.
constexpr int AcStep(int symbol)
{
    const int run = symbol >> 4;
    if ((symbol & 15) != 0)
        return run + 1;
    return run == 15 ? 16 : 0;
}

/// What one or two AC codes take and how far they move on in their block, packed in a word: the bits of the first
/// and its step, whether there is a second, and the bits and step of both.
struct Steps {
    static constexpr std::uint32_t kFound = 1u << 31;
    static constexpr std::uint32_t kSecond = 1u << 22;
    static constexpr std::uint32_t Pack(int bits, int step, int bothBits = 0, int secondStep = 0, bool second = false)
    {
        return kFound | static_cast<std::uint32_t>(bits) | static_cast<std::uint32_t>(step) << 6 |
               static_cast<std::uint32_t>(bothBits) << 11 | static_cast<std::uint32_t>(secondStep) << 17 |
               (second ? kSecond : 0);
    }
    static int Bits(std::uint32_t entry) { return static_cast<int>(entry & 0x3F); }
    static int Step(std::uint32_t entry) { return static_cast<int>((entry >> 6) & 0x1F); }
    static int BothBits(std::uint32_t entry) { return static_cast<int>((entry >> 11) & 0x3F); }
    static int SecondStep(std::uint32_t entry) { return static_cast<int>((entry >> 17) & 0x1F); }
};

/// The symbol of the code of at most `most` bits that the bits of `word`, from its top, begin with.
bool Match(const std::array<std::int32_t, kMostCodeBits + 1>& maxCode,
           const std::array<std::int32_t, kMostCodeBits + 1>& offset, const std::array<std::uint8_t, 256>& symbols,
           int count, std::uint64_t word, int least, int most, int& length, int& symbol)
{
    for (int bits = least; bits <= most; ++bits) {
        const auto code = static_cast<std::int32_t>(word >> (64 - bits));
        if (code <= maxCode[bits]) {
            const std::int32_t index = code + offset[bits];
            if (index < 0 || index >= count)
                return false;
            length = bits;
            symbol = symbols[static_cast<std::size_t>(index)];
            return true;
        }
    }
    return false;
}

/// False where the table is missing or the decoder would refuse it: too many symbols, a DC category above 15, or
/// codes that do not fit their lengths.
bool MakeTable(const JHUFF_TBL* file, bool dc, Table& table)
{
    if (!file)
        return false;
    std::array<int, 256> lengths{};
    std::array<std::uint32_t, 256> codes{};
    int count = 0;
    std::uint32_t code = 0;
    for (int length = 1; length <= kMostCodeBits; ++length) {
        const int many = file->bits[length];
        if (count + many > 256)
            return false;
        table.maxCode[length] = -1;
        if (many > 0) {
            table.offset[length] = count - static_cast<std::int32_t>(code);
            table.maxCode[length] = static_cast<std::int32_t>(code) + many - 1;
        }
        for (int i = 0; i < many; ++i) {
            lengths[count] = length;
            codes[count++] = code++;
        }
        // No code may be all ones.
        if (code >= (std::uint32_t{1} << length))
            return false;
        code <<= 1;
    }
    table.count = count;
    for (int i = 0; i < count; ++i) {
        const int symbol = file->huffval[i];
        if (dc && symbol > kMostExtraBits)
            return false;
        table.symbols[i] = static_cast<std::uint8_t>(symbol);
        if (dc && table.dcLength[symbol] == 0) {
            table.dcCode[symbol] = codes[i];
            table.dcLength[symbol] = lengths[i];
        }
        if (lengths[i] <= kLookupBits) {
            const int shift = kLookupBits - lengths[i];
            std::fill_n(table.lookup.begin() + (codes[i] << shift), 1 << shift,
                        static_cast<std::uint16_t>(lengths[i] << 8 | symbol));
        }
    }
    for (std::size_t first = 0; !dc && first < table.steps.size(); ++first) {
        const std::uint64_t word = std::uint64_t{first} << (64 - kLookupBits);
        int length = 0;
        int symbol = 0;
        if (!Match(table.maxCode, table.offset, table.symbols, count, word, 1, kLookupBits, length, symbol))
            continue;
        const int bits = length + (symbol & 15);
        const int step = AcStep(symbol);
        table.steps[first] = Steps::Pack(bits, step);
        int secondLength = 0;
        int second = 0;
        if (step != 0 && bits < kLookupBits &&
            Match(table.maxCode, table.offset, table.symbols, count, word << bits, 1, kLookupBits - bits, secondLength,
                  second))
            table.steps[first] = Steps::Pack(bits, step, bits + secondLength + (second & 15), AcStep(second), true);
    }
    return true;
}

/// The symbol whose code the bits of `word`, from its top, begin with; false where they begin with none.
inline bool DecodeSymbol(const Table& table, std::uint64_t word, int& length, int& symbol)
{
    if (const unsigned entry = table.lookup[word >> (64 - kLookupBits)]) {
        length = static_cast<int>(entry >> 8);
        symbol = static_cast<int>(entry & 0xFF);
        return true;
    }
    return Match(table.maxCode, table.offset, table.symbols, table.count, word, kLookupBits + 1, kMostCodeBits, length,
                 symbol);
}

/// Collects bits, and gives them as bytes of coded data, a 0xFF followed by 0.
class BitWriter {
public:
    void Put(std::uint32_t value, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit) {
            m_byte = static_cast<unsigned char>(m_byte << 1 | ((value >> bit) & 1));
            if (++m_bits == 8) {
                m_bytes.append(static_cast<char>(m_byte));
                if (m_byte == 0xFF)
                    m_bytes.append('\0');
                m_byte = 0;
                m_bits = 0;
            }
        }
    }

    bool Whole() const { return m_bits == 0; }
    QByteArray Bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    unsigned char m_byte = 0;
    int m_bits = 0;
};

} // namespace

struct CodedRowFinder::Coding {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::size_t codedStart = 0;
    int mcusPerRow = 0;
    int rows = 0;
    int components = 0;
    /// The blocks of a unit, in order: their component's place in the scan, and whether they are its first.
    std::vector<std::pair<int, bool>> blocks;
    std::vector<Table> tables; ///< DC and AC of each component.

    std::size_t unitBytes = 0; ///< The most that the codes of a unit can take, and a word.
    /// The coded data with the stuffed zeros taken out, as far as it has been read; once it has ended, `unitBytes`
    /// zero bytes after it.
    std::unique_ptr<unsigned char[]> clean;
    std::size_t cleanBytes = 0;
    std::size_t next = 0;  ///< The file's byte that comes next.
    bool ended = false;    ///< At a marker or the end of the file: no more bits.
    std::size_t taken = 0; ///< Bytes taken out so far.
    /// Each 0xFF of the data that came with bytes taken out: its place in `clean`, and `taken` after it.
    std::vector<std::pair<std::size_t, std::size_t>> stuffed;

    const Table& Dc(int component) const { return tables[2 * static_cast<std::size_t>(component)]; }
    const Table& Ac(int component) const { return tables[2 * static_cast<std::size_t>(component) + 1]; }

    /// At least 57 bits from `bit` on, from the top.
    std::uint64_t Peek(std::size_t bit) const
    {
        std::uint64_t word = 0;
        std::memcpy(&word, clean.get() + bit / 8, sizeof word);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        return word << (bit % 8);
    }

    /// Takes the stuffing out of the coded data until `bytes` are clean, or the data ends. As the decoder reads it:
    /// 0xFF bytes followed by 0 are one 0xFF; followed by anything else, a marker, where the data ends.
    void Unstuff(std::size_t bytes)
    {
        while (cleanBytes < bytes && !ended) {
            if (next >= size) {
                ended = true;
                break;
            }
            const std::size_t chunk = std::min(size - next, std::max(bytes - cleanBytes, kUnstuffChunk));
            const auto* from = data + next;
            const auto* mark = static_cast<const unsigned char*>(std::memchr(from, 0xFF, chunk));
            const std::size_t plain = mark ? static_cast<std::size_t>(mark - from) : chunk;
            std::memcpy(clean.get() + cleanBytes, from, plain);
            cleanBytes += plain;
            next += plain;
            if (!mark)
                continue;
            std::size_t after = next + 1;
            while (after < size && data[after] == 0xFF)
                ++after;
            if (after >= size || data[after] != 0) {
                ended = true;
                break;
            }
            taken += after - next;
            clean[cleanBytes] = 0xFF;
            stuffed.emplace_back(cleanBytes++, taken);
            next = after + 1;
        }
        if (ended)
            std::fill_n(clean.get() + cleanBytes, unitBytes, 0);
    }

    /// Where the clean byte `at` is in the file.
    std::size_t FileOffset(std::size_t at) const
    {
        const auto after = std::ranges::lower_bound(stuffed, at, {}, &std::pair<std::size_t, std::size_t>::first);
        return codedStart + at + (after == stuffed.begin() ? 0 : std::prev(after)->second);
    }
};

CodedRowFinder::CodedRowFinder(std::unique_ptr<Coding> coding) : m_coding(std::move(coding)) {}

CodedRowFinder::~CodedRowFinder() = default;

std::unique_ptr<CodedRowFinder> CodedRowFinder::For(const jpeg_decompress_struct& jpeg, const QByteArray& bytes)
{
    const int components = jpeg.num_components;
    if (jpeg.progressive_mode || jpeg.arith_code || jpeg.restart_interval != 0 || jpeg.data_precision != 8 ||
        jpeg.comps_in_scan != components || (components != 1 && components != 3) || jpeg.image_width == 0 ||
        jpeg.image_height == 0 || !jpeg.src)
        return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    if (jpeg.src->next_input_byte < data || jpeg.src->next_input_byte > data + size)
        return nullptr;

    auto coding = std::make_unique<Coding>();
    coding->data = data;
    coding->size = size;
    coding->codedStart = static_cast<std::size_t>(jpeg.src->next_input_byte - data);
    coding->components = components;
    for (int c = 0; c < components; ++c) {
        const jpeg_component_info* component = jpeg.cur_comp_info[c];
        if (!component)
            return nullptr;
        const int wide = component->h_samp_factor;
        const int high = component->v_samp_factor;
        const bool first = c == 0 && components == 3;
        if (first ? (wide < 1 || wide > 2 || high < 1 || high > 2) : (wide != 1 || high != 1))
            return nullptr;
        for (int block = 0; block < wide * high; ++block)
            coding->blocks.emplace_back(c, block == 0);
        coding->tables.resize(coding->tables.size() + 2);
        Table& dc = coding->tables[coding->tables.size() - 2];
        Table& ac = coding->tables.back();
        if (component->dc_tbl_no < 0 || component->dc_tbl_no >= NUM_HUFF_TBLS || component->ac_tbl_no < 0 ||
            component->ac_tbl_no >= NUM_HUFF_TBLS ||
            !MakeTable(jpeg.dc_huff_tbl_ptrs[component->dc_tbl_no], true, dc) ||
            !MakeTable(jpeg.ac_huff_tbl_ptrs[component->ac_tbl_no], false, ac))
            return nullptr;
    }
    const int wide = jpeg.cur_comp_info[0]->h_samp_factor;
    const int high = jpeg.cur_comp_info[0]->v_samp_factor;
    if (jpeg.max_h_samp_factor != wide || jpeg.max_v_samp_factor != high)
        return nullptr;
    const auto units = [](unsigned size, int samples) {
        return static_cast<int>((size + DCTSIZE * samples - 1) / (DCTSIZE * samples));
    };
    coding->mcusPerRow = units(jpeg.image_width, wide);
    coding->rows = units(jpeg.image_height, high);
    coding->unitBytes =
        coding->blocks.size() * kCoefficients * (kMostCodeBits + kMostExtraBits) / 8 + 2 * sizeof(std::uint64_t);
    coding->clean = std::make_unique_for_overwrite<unsigned char[]>(size - coding->codedStart + coding->unitBytes);
    coding->next = coding->codedStart;
    return std::unique_ptr<CodedRowFinder>(new CodedRowFinder(std::move(coding)));
}

int CodedRowFinder::Rows() const
{
    return m_coding->rows;
}

void CodedRowFinder::Seek(std::vector<int> from)
{
    m_from = std::move(from);
    m_found.assign(m_from.size(), std::nullopt);
    m_settled = 0;
}

void CodedRowFinder::Settle(std::size_t k, std::optional<CodedRowStart> start)
{
    const std::lock_guard lock(m_mutex);
    m_found[k] = std::move(start);
    m_settled = k + 1;
    m_changed.notify_all();
}

const std::optional<CodedRowStart>& CodedRowFinder::WaitFor(std::size_t k)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_settled > k; });
    return m_found[k];
}

void CodedRowFinder::Run(const std::atomic<bool>& stop)
{
    Coding& coding = *m_coding;
    std::size_t wanted = 0;
    std::array<int, 3> predicted{};
    /// For the first block of each component in a row's first unit: where its DC code starts and ends, and its value.
    struct FirstDc {
        std::size_t start = 0;
        std::size_t end = 0;
        int value = 0;
    };
    std::array<FirstDc, 3> firsts{};

    // The row's first unit, its DC values coded whole, followed by the file's bits to the end of their byte.
    const auto startAt = [&](int row, std::size_t rowStart, std::size_t unitEnd) -> std::optional<CodedRowStart> {
        std::int64_t bits = static_cast<std::int64_t>(unitEnd - rowStart);
        std::array<int, 3> categories{};
        for (int c = 0; c < coding.components; ++c) {
            const int value = firsts[c].value;
            categories[c] = static_cast<int>(std::bit_width(static_cast<unsigned>(std::abs(value))));
            const int length = coding.Dc(c).dcLength[categories[c]];
            if (length == 0)
                return std::nullopt;
            bits += length + categories[c] - static_cast<std::int64_t>(firsts[c].end - firsts[c].start);
        }
        if ((bits - static_cast<std::int64_t>(unitEnd)) % 8 != 0)
            return std::nullopt;
        BitWriter writer;
        const auto copy = [&](std::size_t from, std::size_t to) {
            for (; from < to; from += std::min<std::size_t>(to - from, 32)) {
                const int take = static_cast<int>(std::min<std::size_t>(to - from, 32));
                writer.Put(static_cast<std::uint32_t>(coding.Peek(from) >> (64 - take)), take);
            }
        };
        std::size_t at = rowStart;
        for (int c = 0; c < coding.components; ++c) {
            copy(at, firsts[c].start);
            const int value = firsts[c].value;
            const int category = categories[c];
            writer.Put(coding.Dc(c).dcCode[category], coding.Dc(c).dcLength[category]);
            writer.Put(static_cast<std::uint32_t>(value >= 0 ? value : value - 1) & ((1u << category) - 1), category);
            at = firsts[c].end;
        }
        const std::size_t joint = (unitEnd + 7) / 8 * 8;
        copy(at, joint);
        if (!writer.Whole())
            return std::nullopt;
        const std::size_t rest = coding.FileOffset(joint / 8);
        return CodedRowStart{row, writer.Bytes(),
                             std::string_view(reinterpret_cast<const char*>(coding.data) + rest, coding.size - rest)};
    };

    // The bits come through a word, filled from the clean data when fewer than a code and its bits are left in it: at
    // least 56 of them from its top. A unit that reads past the end of the data, where its bytes are zeros, has
    // failed.
    const unsigned char* const clean = coding.clean.get();
    const unsigned char* next = clean;
    std::uint64_t word = 0;
    int held = 0;
    const auto fill = [&] {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, next, sizeof bytes);
        if constexpr (std::endian::native == std::endian::little)
            bytes = __builtin_bswap64(bytes);
        word |= bytes >> held;
        next += (63 - held) >> 3;
        held |= 56;
    };
    const auto take = [&](int bits) {
        word <<= bits;
        held -= bits;
    };
    const auto position = [&] { return static_cast<std::size_t>(next - clean) * 8 - static_cast<std::size_t>(held); };
    try {
        for (int row = 0; row < coding.rows && wanted < m_from.size() && !stop; ++row) {
            while (wanted < m_from.size() && row >= (wanted + 1 < m_from.size() ? m_from[wanted + 1] : coding.rows - 1))
                Settle(wanted++, std::nullopt);
            const bool candidate = wanted < m_from.size() && row >= m_from[wanted] && row > 0 && row + 1 < coding.rows;
            const std::size_t rowStart = position();
            for (int unit = 0; unit < coding.mcusPerRow; ++unit) {
                const auto read = static_cast<std::size_t>(next - clean);
                if (read + coding.unitBytes > coding.cleanBytes && !coding.ended)
                    coding.Unstuff(read + coding.unitBytes);
                for (const auto& [c, first] : coding.blocks) {
                    const Table& dc = coding.Dc(c);
                    int length = 0;
                    int category = 0;
                    if (held < kMostCodeBits + kMostExtraBits)
                        fill();
                    const std::size_t dcStart = position();
                    if (const unsigned entry = dc.lookup[word >> (64 - kLookupBits)]) {
                        length = static_cast<int>(entry >> 8);
                        category = static_cast<int>(entry & 0xFF);
                    } else if (!DecodeSymbol(dc, word, length, category)) {
                        throw std::exception();
                    }
                    take(length);
                    int difference = 0;
                    if (category > 0) {
                        const auto raw = static_cast<int>(word >> (64 - category));
                        take(category);
                        difference = raw < (1 << (category - 1)) ? raw - (1 << category) + 1 : raw;
                    }
                    predicted[c] += difference;
                    if (std::abs(predicted[c]) > kLargestDc)
                        throw std::exception();
                    if (candidate && unit == 0 && first)
                        firsts[c] = {dcStart, position(), predicted[c]};
                    const Table& ac = coding.Ac(c);
                    int k = 1;
                    while (k < kCoefficients) {
                        if (held < kMostCodeBits + kMostExtraBits)
                            fill();
                        int step = 0;
                        if (const std::uint32_t entry = ac.steps[word >> (64 - kLookupBits)]) {
                            step = Steps::Step(entry);
                            // Two codes at once while the first leaves the block going on.
                            if ((entry & Steps::kSecond) && step != 0 && k + step < kCoefficients) {
                                take(Steps::BothBits(entry));
                                k += step;
                                step = Steps::SecondStep(entry);
                            } else {
                                take(Steps::Bits(entry));
                            }
                        } else {
                            int symbol = 0;
                            if (!DecodeSymbol(ac, word, length, symbol))
                                throw std::exception();
                            take(length + (symbol & 15));
                            step = AcStep(symbol);
                        }
                        if (step == 0)
                            break;
                        k += step;
                    }
                    if (k > kCoefficients)
                        throw std::exception();
                }
                if (position() > coding.cleanBytes * 8)
                    throw std::exception();
                if (candidate && unit == 0) {
                    if (std::optional<CodedRowStart> start = startAt(row, rowStart, position()))
                        Settle(wanted++, std::move(start));
                }
            }
        }
    } catch (...) {
        // The codes stop here for this reading; the decoders take the rows below as they would have.
    }
    while (wanted < m_from.size())
        Settle(wanted++, std::nullopt);
}
