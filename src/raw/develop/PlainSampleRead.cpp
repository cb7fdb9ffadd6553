/*
 * Loads 16-bit samples straight from a file into the caller's memory, with several threads sharing
 * the work. Each thread claims the next chunk from a common counter, reads it, puts its bytes in
 * native order and applies the curve while the chunk is still in the cache. The first failure
 * stops further claims.
 */
#include "raw/develop/PlainSampleRead.h"

#include "ovlib/system/FileDescriptor.h"

#include <QFile>

#include <atomic>
#include <bit>
#include <thread>
#include <vector>

#include <fcntl.h>

namespace {

/// Samples read at a time: small enough for the curve to find them in the cache, large enough for few calls.
constexpr std::size_t kChunkSamples = 256 * 1024;

/// Fills `bytes` from `offset` on; false when the file ends first or a read fails. Several threads may read one file
/// at once.
bool ReadAt(const FileDescriptor& file, std::span<std::byte> bytes, std::int64_t offset)
{
    const TransferResult read = ReadFull(file.Get(), bytes, offset);
    return read.error == 0 && read.count == bytes.size();
}

bool IsIdentity(std::span<const std::uint16_t> curve)
{
    for (std::size_t i = 0; i < curve.size(); ++i) {
        if (curve[i] != i)
            return false;
    }
    return true;
}

} // namespace

bool ReadPlainSamples(const QString& path, const PlainSampleLayout& layout, std::span<const std::uint16_t> curve,
                      std::span<std::uint16_t> samples, int threadCount)
{
    constexpr std::size_t kCurveSize = 65536;
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    // A curve of 65536 entries has one for every 16-bit value, so the lookup needs no range check.
    if (!file || curve.size() != kCurveSize)
        return false;

    const bool swap = layout.bigEndian != (std::endian::native == std::endian::big);
    const bool lookUp = !IsIdentity(curve);
    // Rounded up: 600000 samples make 3 chunks, the last with 75712. No samples make no chunks,
    // and the read succeeds.
    const std::size_t chunkCount = (samples.size() + kChunkSamples - 1) / kChunkSamples;
    std::atomic<std::size_t> nextChunk = 0;
    std::atomic<bool> failed = false;
    const auto readChunks = [&] {
        for (std::size_t chunk = nextChunk++; chunk < chunkCount && !failed; chunk = nextChunk++) {
            const std::span<std::uint16_t> part =
                samples.subspan(chunk * kChunkSamples, std::min(kChunkSamples, samples.size() - chunk * kChunkSamples));
            const auto offset =
                layout.offset + static_cast<std::int64_t>(chunk * kChunkSamples * sizeof(std::uint16_t));
            if (!ReadAt(file, std::as_writable_bytes(part), offset)) {
                failed = true;
                return;
            }
            // The swap must come before the curve, which is indexed by the true value.
            if (swap) {
                for (std::uint16_t& sample : part)
                    sample = static_cast<std::uint16_t>(sample << 8 | sample >> 8);
            }
            if (lookUp) {
                for (std::uint16_t& sample : part)
                    sample = curve[sample];
            }
        }
    };

    std::vector<std::jthread> readers;
    // Counts from 1 because the calling thread reads too, even when `threadCount` is 0.
    for (int i = 1; i < std::min<std::int64_t>(threadCount, static_cast<std::int64_t>(chunkCount)); ++i)
        readers.emplace_back(readChunks);
    readChunks();
    // Joins the threads, so `failed` is final and all samples are written before the return.
    readers.clear();
    return !failed;
}
