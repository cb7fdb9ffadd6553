/*
 * Creates, views, copies and clears pixel buffers. The allocating constructors first delegate to
 * the one for foreign memory, which sets the geometry, and then attach memory of ByteCount bytes.
 * Views share the pixels and keep the row stride of their parent, so the copying and clearing code
 * works row by row and never assumes that rows are contiguous.
 */
#include "ovlib/image/OVImageBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr int kRowAlignment = 4;

int PaddedRowBytes(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes)
{
    constexpr int kLargestRow = std::numeric_limits<int>::max() - kRowAlignment;
    const std::int64_t pixelBytes = std::int64_t{sampleBytes} * layout.Channels();
    // The sum in 64 bits differs from bottom when the height does not fit an int. The row limit
    // leaves room for the padding added below.
    if (sampleBytes <= 0 || pixelBytes <= 0 || pixelBytes > kLargestRow || bounds.Width() < 0 || bounds.Height() < 0 ||
        bounds.top + std::int64_t{bounds.Height()} != bounds.bottom || bounds.Width() * pixelBytes > kLargestRow)
        throw std::bad_alloc();
    // Rounds up to a multiple of 4: five 8-bit RGB pixels take 15 bytes, padded to 16.
    return static_cast<int>((bounds.Width() * pixelBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment);
}

std::shared_ptr<void> AllocatePixels(std::size_t size)
{
    void* memory = nullptr;
    if (posix_memalign(&memory, kCacheLine, size) != 0)
        throw std::bad_alloc();

    // Touching a large picture for the first time costs a fault per page; huge pages make that 512 times rarer.
    void* firstHugePage = memory;
    // std::align moves firstHugePage up to a 2 MiB boundary and takes the skipped bytes off size,
    // or returns null when no whole huge page fits. If 6.5 MiB remain, the advice covers 6. It is
    // only a hint, so its result is not checked, and memory remains the pointer to free.
    if (std::align(kHugePage, kHugePage, firstHugePage, size))
        madvise(firstHugePage, size / kHugePage * kHugePage, MADV_HUGEPAGE);

    return {memory, std::free};
}

} // namespace

// PaddedRowBytes runs while the arguments are evaluated, so bad dimensions throw before anything
// is allocated.
OVImageBuffer::OVImageBuffer(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes)
    : OVImageBuffer(layout, bounds, sampleBytes, nullptr, PaddedRowBytes(layout, bounds, sampleBytes))
{
    m_allocation = AllocatePixels(ByteCount());
    data = static_cast<unsigned char*>(m_allocation.get());
}

OVImageBuffer::OVImageBuffer(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes,
                             const std::function<std::shared_ptr<void>(std::size_t size)>& allocate)
    : OVImageBuffer(layout, bounds, sampleBytes, nullptr, PaddedRowBytes(layout, bounds, sampleBytes))
{
    m_allocation = allocate(ByteCount());
    data = static_cast<unsigned char*>(m_allocation.get());
}

OVImageBuffer::OVImageBuffer(const OVImageBuffer& parent, const IntRect& area) : OVImageBuffer(parent)
{
    rect.Intersect(area);
    // The offset must come from the parent, because this rect has already shrunk and would give 0.
    // An empty view keeps the parent's pointer.
    if (!rect.IsEmpty())
        data += parent.ByteOffset(rect.left, rect.top);
    isThumbnail = false;
}

// Leaves m_allocation null, so such a buffer never counts as owning its pixels.
OVImageBuffer::OVImageBuffer(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes, void* firstPixel,
                             int stride)
    : data(static_cast<unsigned char*>(firstPixel)), rowBytes(stride), bytesPerPixel(sampleBytes * layout.Channels()),
      bytesPerChannel(sampleBytes), rect(bounds), pixelStep(layout.Channels()),
      rowStep(sampleBytes > 0 ? stride / sampleBytes : 0), diagonalStep(pixelStep + rowStep), organization(layout)
{
    if (sampleBytes == 1)
        maxValue = kMaxValue8;
    else if (sampleBytes == 2)
        maxValue = kMaxValue15;
}

OVImageBuffer OVImageBuffer::BorrowedView(const IntRect& area) const
{
    const IntRect part = rect.Intersection(area);
    OVImageBuffer view(organization, part, bytesPerChannel,
                       part.IsEmpty() ? data : const_cast<unsigned char*>(At<unsigned char>(part.left, part.top)),
                       rowBytes);
    // The constructor derives maxValue from the sample size, which would lose a 65535 set by the
    // caller.
    view.maxValue = maxValue;
    return view;
}

OVImageBuffer OVImageBuffer::Clone() const
{
    if (rect.IsEmpty())
        return *this;
    // The copy gets its own padded stride, which may be much shorter than that of a view into a
    // wide parent.
    OVImageBuffer copy(organization, rect, bytesPerChannel);
    copy.CopyFrom(rect, *this);
    copy.maxValue = maxValue;
    copy.isThumbnail = isThumbnail;
    return copy;
}

void OVImageBuffer::CopyFrom(const IntRect& area, const OVImageBuffer& source)
{
    // Only the byte size is compared; samples are copied raw, without converting layout or depth.
    if (source.bytesPerPixel != bytesPerPixel)
        return;
    const IntRect common = area.Intersection(source.rect).Intersection(rect);
    const std::size_t byteCount = std::size_t(common.Width()) * bytesPerPixel;
    for (int y = common.top; y < common.bottom; ++y)
        std::memmove(At<unsigned char>(common.left, y), source.At<unsigned char>(common.left, y), byteCount);
}

void OVImageBuffer::Clear()
{
    if (rect.IsEmpty())
        return;
    for (int y = rect.top; y < rect.bottom; ++y) {
        // A row stops at rect.right, so clearing a view spares the parent's pixels beside it.
        const auto row = Row<unsigned char>(y);
        std::memset(row.data(), 0, row.size());
    }
}
