#pragma once

#include "ovlib/geometry/IntRect.h"
#include "ovlib/image/PixelOrganization.h"
#include "ovlib/image/Sample.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

/// A rectangle of interleaved samples, addressed in image coordinates.
///
/// Copying a buffer makes a view of the same pixels, never a deep copy (that is `Clone`). Views keep allocated pixels
/// alive, so buffers can be returned and stored by value. There is no lock: parallel tasks write disjoint rectangles.
/// The accessors check nothing; hot loops take a row pointer and step by `pixelStep`.
class OVImageBuffer {
public:
    /// No pixels.
    OVImageBuffer() = default;

    /// Allocates pixels, without clearing them; rows are padded to 4 bytes. `sampleBytes` is 1, 2 or 4 (float).
    /// Throws `std::bad_alloc`, also for a negative size or a row of more than 2^31 bytes.
    OVImageBuffer(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes);

    /// As above, in memory of at least the given size from `allocate`, which the buffer and its views keep alive.
    OVImageBuffer(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes,
                  const std::function<std::shared_ptr<void>(std::size_t size)>& allocate);

    /// A view of the part of `area` that lies inside the parent.
    OVImageBuffer(const OVImageBuffer& parent, const IntRect& area);

    /// A view of memory that belongs to someone else and outlives it. `firstPixel` is at the top left of `bounds`.
    OVImageBuffer(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes, void* firstPixel,
                  int stride);

    /// A view of the part of `area` that lies inside this buffer which does not keep the pixels alive, so that making
    /// one touches no count that other threads share. For short-lived views in hot loops, while this buffer lives.
    [[nodiscard]] OVImageBuffer BorrowedView(const IntRect& area) const;

    /// A deep copy, with `maxValue` and `isThumbnail`.
    [[nodiscard]] OVImageBuffer Clone() const;

    /// Copies the pixels of `area` that lie in both buffers. Does nothing unless their pixels are equally large.
    void CopyFrom(const IntRect& area, const OVImageBuffer& source);

    /// Whether this buffer allocated its pixels and no other buffer, view or copy, shares them. Whoever holds the only
    /// reference to such a buffer may overwrite its pixels without anybody else seeing it.
    bool OwnsPixelsAlone() const { return m_allocation && m_allocation.use_count() == 1; }

    /// Sets every sample to 0.
    void Clear();

    int Width() const { return rect.Width(); }
    int Height() const { return rect.Height(); }

    /// The memory that the rows span.
    std::size_t ByteCount() const { return rect.IsEmpty() ? 0 : std::size_t(rowBytes) * std::size_t(Height()); }

    /// The first sample of pixel (x, y), as a T; `unsigned char` gives the raw bytes at any depth.
    template <typename T>
    T* At(int x, int y)
    {
        return reinterpret_cast<T*>(data + ByteOffset(x, y));
    }
    template <typename T>
    const T* At(int x, int y) const
    {
        return reinterpret_cast<const T*>(data + ByteOffset(x, y));
    }

    /// All samples of row y, from `rect.left` to `rect.right`.
    template <typename T>
    std::span<T> Row(int y)
    {
        return {At<T>(rect.left, y), std::size_t(Width()) * bytesPerPixel / sizeof(T)};
    }
    template <typename T>
    std::span<const T> Row(int y) const
    {
        return {At<T>(rect.left, y), std::size_t(Width()) * bytesPerPixel / sizeof(T)};
    }

    unsigned char* data = nullptr; ///< The pixel at (rect.left, rect.top).
    int rowBytes = 0;
    int bytesPerPixel = 0;
    int bytesPerChannel = 0;
    IntRect rect;                    ///< May be moved (`Offset`) to give the same pixels other coordinates.
    int pixelStep = 0;               ///< Samples to the next pixel: the channel count.
    std::ptrdiff_t rowStep = 0;      ///< Samples to the pixel below.
    std::ptrdiff_t diagonalStep = 0; ///< Samples to the pixel below and to the right.
    PixelOrganization organization;
    int maxValue = 0;         ///< 255, 32768, or 0 for float; whoever stores full-range 16-bit data sets 65535.
    bool isThumbnail = false; ///< The pixels are a camera file's embedded preview, not its developed image.

private:
    std::ptrdiff_t ByteOffset(int x, int y) const
    {
        return (std::ptrdiff_t{y} - rect.top) * rowBytes + (std::ptrdiff_t{x} - rect.left) * bytesPerPixel;
    }

    std::shared_ptr<void> m_allocation; ///< Null over foreign memory.
};
