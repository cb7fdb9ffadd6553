#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/image/Pixel.h"
#include "ovlib/system/Progress.h"

#include <type_traits>

enum class ScanOrder { Rows, Columns };

/// Walks a region of an image pixel by pixel and reports progress after each line. `Sample` is const for a read-only
/// walk. Loops that need speed take row pointers instead.
///
///     for (it.Start(region, sink, 0, 1); it.Iterating(); it++)
///         it[0] = ...;
template <typename Sample, ScanOrder Order = ScanOrder::Rows>
class ImageIterator final {
public:
    using Buffer = std::conditional_t<std::is_const_v<Sample>, const OVImageBuffer, OVImageBuffer>;

    explicit ImageIterator(Buffer& image) : m_image(&image) {}

    /// Goes to the first pixel of the part of `region` that lies inside the image. The sink may be null.
    void Start(const IntRect& region, ProgressUpdateSink* sink = nullptr, double from = 0, double to = 1)
    {
        m_region = region.Intersection(m_image->rect);
        m_progress = ProgressRange(sink, from, to);
        m_lineLength = kByRows ? m_region.Width() : m_region.Height();
        m_lineCount = kByRows ? m_region.Height() : m_region.Width();
        BeginLine(0);
    }

    /// The same for the whole image.
    void Start(ProgressUpdateSink* sink = nullptr, double from = 0, double to = 1)
    {
        Start(m_image->rect, sink, from, to);
    }

    void operator++(int)
    {
        if (++m_index < m_lineLength) {
            m_samples += kByRows ? m_image->pixelStep : m_image->rowStep;
            return;
        }
        BeginLine(m_line + 1);
        m_progress.SetProgress(static_cast<double>(m_line) / m_lineCount);
    }

    bool Iterating() const { return m_line < m_lineCount; }

    /// At the first pixel of a row, or of a column when walking by columns.
    bool AtRowStart() const { return m_index == 0; }

    Vector2<int> Position() const
    {
        return m_region.UpperLeft() + (kByRows ? Vector2(m_index, m_line) : Vector2(m_line, m_index));
    }

    /// The samples of the current pixel.
    Sample* Values() const { return m_samples; }
    Sample& operator*() const { return *m_samples; }
    Sample& operator[](int channel) const { return m_samples[channel]; }

    auto CurrentPixel() const { return Pixel<Sample>::Bound(m_image->organization, m_samples); }

private:
    static constexpr bool kByRows = Order == ScanOrder::Rows;

    void BeginLine(int line)
    {
        m_line = line;
        m_index = 0;
        if (Iterating())
            m_samples = m_image->template At<std::remove_const_t<Sample>>(Position().x, Position().y);
    }

    Buffer* m_image;
    IntRect m_region;
    ProgressRange m_progress;
    Sample* m_samples = nullptr;
    int m_line = 0;
    int m_lineCount = 0;
    int m_index = 0;
    int m_lineLength = 0;
};
