#pragma once

// Where the rows of blocks of a JPEG without restart markers begin in its coded data: found by one reading of its
// codes, which decodes no pixels, so that decoders can start part of the way down the picture while it reads on.

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <cstdio>

#include <jpeglib.h>

/// What a decoder that starts at a row of blocks reads after the file's markers: the first blocks of the row, with
/// the DC value of each component's first block coded whole as a decoder that starts there predicts it, up to a byte
/// where the file's own coded data goes on; and the file's bytes from that byte to its end.
struct CodedRowStart {
    int row = 0; ///< Of blocks, counted from the top.
    QByteArray head;
    std::string_view rest;
};

/// Reads the Huffman codes of a baseline JPEG's single interleaved scan from the top, and finds, near each of the rows
/// of blocks that it is asked for, one where a decoder can start: where the DC values of the row's first blocks have
/// codes in their tables, and the row's first blocks, so coded, end on the same bit of a byte as in the file. It stops
/// at anything that it does not follow, as it would where a decoder of the whole file could meet what a decoder
/// started lower down would not: a code that is not in its table, a coefficient beyond the block, a DC value out of
/// the range of 8-bit samples, a marker or the end of the bytes. Rows past that point have no start.
class CodedRowFinder {
public:
    /// Null where the file's coding is not one that it follows: progressive, arithmetic, with restart markers, with
    /// components in scans of their own, samples of more than 8 bits, a table that is missing or does not make codes,
    /// or a sampling other than that of grey files and of 1 x 1, 2 x 1, 1 x 2 and 2 x 2 for the first component of
    /// three with 1 x 1 for the others. `jpeg` has read the header of `bytes`, which must outlive the object.
    static std::unique_ptr<CodedRowFinder> For(const jpeg_decompress_struct& jpeg, const QByteArray& bytes);

    ~CodedRowFinder();
    CodedRowFinder(const CodedRowFinder&) = delete;
    CodedRowFinder& operator=(const CodedRowFinder&) = delete;

    /// Rows of blocks in the picture.
    int Rows() const;

    /// Asks for starts: one at or below each of `from`, which rise, and above the next; never at the first row or the
    /// last. Before `Run`.
    void Seek(std::vector<int> from);

    /// Reads the codes from the top until every start asked for is settled, the codes stop making sense or end, or
    /// `stop` is set. Whatever stops it, every start is settled when it returns.
    void Run(const std::atomic<bool>& stop);

    /// Waits until start `k` is settled: the start found, or nothing where there is none within its reach.
    const std::optional<CodedRowStart>& WaitFor(std::size_t k);

private:
    struct Coding;
    explicit CodedRowFinder(std::unique_ptr<Coding> coding);
    void Settle(std::size_t k, std::optional<CodedRowStart> start);

    std::unique_ptr<Coding> m_coding;
    std::vector<int> m_from;
    std::vector<std::optional<CodedRowStart>> m_found;
    std::size_t m_settled = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
