/*
 * Opens TIFF files through libtiff, from disk for reading and into a growing string for writing.
 * The writing handle reaches its TiffMemory through the callbacks below, which share one position,
 * as libtiff goes back to fill in offsets after it has written samples.
 */
#include "FrameworkLib/imageio/TiffFile.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

/// Failures are told by return values; libtiff need not print them too.
void SilenceLibtiff()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

TiffMemory& MemoryOf(thandle_t handle)
{
    return *static_cast<TiffMemory*>(handle);
}

tmsize_t Read(thandle_t handle, void* data, tmsize_t size)
{
    TiffMemory& memory = MemoryOf(handle);
    // A position past the end is held to the end, where `copy` gives 0 bytes instead of throwing.
    const std::size_t count =
        memory.bytes.copy(static_cast<char*>(data), size, std::min(memory.position, memory.bytes.size()));
    memory.position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t handle, void* data, tmsize_t size)
{
    TiffMemory& memory = MemoryOf(handle);
    try {
        // Most writes add to the end, which takes one pass over the bytes.
        if (memory.position == memory.bytes.size()) {
            memory.bytes.append(static_cast<const char*>(data), size);
        } else {
            // A gap left by a seek past the end is filled with zeros. With 10 bytes and the
            // position at 8, a write of 4 replaces the last two and makes 12.
            memory.bytes.resize(std::max(memory.bytes.size(), memory.position));
            memory.bytes.replace(memory.position, size, static_cast<const char*>(data), size);
        }
    } catch (const std::exception&) {
        // No exception may pass through libtiff's C code; -1 tells it of the failure.
        return -1;
    }
    memory.position += size;
    return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    TiffMemory& memory = MemoryOf(handle);
    memory.position = offset + (whence == SEEK_CUR ? memory.position : whence == SEEK_END ? memory.bytes.size() : 0);
    return memory.position;
}

} // namespace

TiffFile OpenTiffForReading(const QString& path)
{
    SilenceLibtiff();
    // Not mapped: a file that shrinks meanwhile would end the process.
    return {QFileInfo(path).isFile() ? TIFFOpen(QFile::encodeName(path).constData(), "rm") : nullptr, TIFFClose};
}

TiffFile OpenTiffForWriting(TiffMemory& memory)
{
    SilenceLibtiff();
    return {TIFFClientOpen(
                "MemTIFF", "wm", &memory, Read, Write, Seek, [](thandle_t) { return 0; },
                [](thandle_t handle) -> toff_t { return MemoryOf(handle).bytes.size(); }, nullptr, nullptr),
            TIFFClose};
}
