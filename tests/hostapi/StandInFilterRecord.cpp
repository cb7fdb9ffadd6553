/*
 * Presents one layer to a filter as a host record. The constructor fills in what stays fixed for
 * the run, such as mode, planes and sizes; Advance() then serves pixels block by block. The filter
 * states its wishes in the geometry, plane and rate fields, and Advance() answers by pointing the
 * data fields at freshly cut blocks. Input is cut from the layer as it was at the start, output
 * from `result`, so an output block asked for again shows what was written before.
 */
#include "hostapi/StandInHost.h"

#include <cstring>

namespace {

IntRect ToIntRect(const VRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

FilterCase CaseOf(const StandInDocument& document, bool hasAlpha)
{
    const FilterCase unselected = !hasAlpha                     ? FilterCase::FlatImageNoSelection
                                  : document.transparencyLocked ? FilterCase::ProtectedTransparencyNoSelection
                                                                : FilterCase::EditableTransparencyNoSelection;
    // Relies on each case with a selection following its NoSelection case directly in the enum.
    return static_cast<FilterCase>(static_cast<int>(unselected) + document.selection.has_value());
}

/// Planes `first` to `last` of every `step`-th pixel; none when that reaches outside the image.
std::optional<OVImageBuffer> Sample(const OVImageBuffer& image, const IntRect& area, int first, int last, int step)
{
    if (area.IsEmpty())
        return OVImageBuffer();
    // Testing the first and last sampled pixel covers the whole area. With step 2, an area from 0
    // to 3 has three columns and reads pixels 0, 2 and 4, so the image must reach column 4.
    if (!image.rect.Contains(area.left * step, area.top * step) ||
        !image.rect.Contains((area.right - 1) * step, (area.bottom - 1) * step) || last >= image.pixelStep)
        return std::nullopt;

    OVImageBuffer block(PixelOrganization(ColorModel::Data, last - first + 1), area, image.bytesPerChannel);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            std::memcpy(block.At<std::uint8_t>(x, y),
                        image.At<std::uint8_t>(x * step, y * step) + first * image.bytesPerChannel,
                        block.bytesPerPixel);
        }
    }
    return block;
}

} // namespace

StandInFilterRecord::StandInFilterRecord(StandInDocument& document)
    : result(document.Layer().pixels.Clone()), m_document(document), m_source(document.Layer().pixels)
{
    const PixelOrganization& layout = m_source.organization;
    const bool deep = m_source.bytesPerChannel == 2;
    imageMode = layout.colorModel == ColorModel::CMYK   ? HostImageMode::CMYK
                : layout.colorModel == ColorModel::Gray ? (deep ? HostImageMode::Gray16 : HostImageMode::Gray)
                                                        : (deep ? HostImageMode::RGB48 : HostImageMode::RGB);
    filterCase = CaseOf(document, layout.hasAlpha);
    depth = 8 * m_source.bytesPerChannel;
    planes = static_cast<std::int16_t>(layout.Channels());
    inPlanes = outPlanes = {static_cast<std::int16_t>(layout.colorChannels), layout.hasAlpha};
    haveMask = document.selection.has_value();
    maxSpace = 100'000'000;

    // The host fills its 16-bit geometry too, cut to 16 bits.
    const IntRect area = haveMask ? document.selection->rect : m_source.rect;
    m_geometry.imageSize = m_geometry.wholeSize = {m_source.Height(), m_source.Width()};
    m_geometry.filterRect = {area.top, area.left, area.bottom, area.right};
    // A height of 40000 turns into -25536 here; m_geometry keeps the full number.
    imageSize = wholeSize = {static_cast<std::int16_t>(m_source.Height()), static_cast<std::int16_t>(m_source.Width())};
    filterRect = {static_cast<std::int16_t>(area.top), static_cast<std::int16_t>(area.left),
                  static_cast<std::int16_t>(area.bottom), static_cast<std::int16_t>(area.right)};
    // Points into this very object, so a copied record would still refer to the geometry of the
    // first.
    bigDocument = &m_geometry;
}

HostResult StandInFilterRecord::Advance()
{
    // Must come before `result` is sampled, or a request that overlaps the last block would get
    // its old pixels back.
    result.CopyFrom(m_output.rect, m_output);

    const auto input = Sample(m_source, ToIntRect(m_geometry.inRect), inLoPlane, inHiPlane, inputRate / kHostFixedOne);
    const auto output = Sample(result, ToIntRect(m_geometry.outRect), outLoPlane, outHiPlane, 1);
    const auto mask = Sample(m_document.selection.value_or(OVImageBuffer()), ToIntRect(m_geometry.maskRect), 0, 0, 1);
    // Emptied before the check, so that after a refusal the next call does not store the same
    // block twice.
    m_output = {};
    if (!input || !output || !mask)
        return HostError::BadParameter;

    // The members keep the blocks alive: the pointers taken from them below hold until the next
    // call.
    std::tie(m_input, m_output, m_mask) = std::tie(*input, *output, *mask);
    std::tie(inData, outData, maskData) = std::tie(m_input.data, m_output.data, m_mask.data);
    std::tie(inRowBytes, outRowBytes, maskRowBytes) = std::tie(m_input.rowBytes, m_output.rowBytes, m_mask.rowBytes);
    return HostError::None;
}
