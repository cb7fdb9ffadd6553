#include "ipclib/BlockView.h"

WireLayout ToWireLayout(const PixelOrganization& organization)
{
    return {static_cast<std::uint8_t>(organization.colorModel), static_cast<std::uint8_t>(organization.colorChannels),
            organization.hasAlpha};
}

PixelOrganization FromWireLayout(const WireLayout& layout)
{
    return PixelOrganization(static_cast<ColorModel>(layout.colorMode), layout.colorChannels, layout.hasAlpha != 0);
}

std::optional<OVImageBuffer> ViewOfBlock(const IPCMemoryBuffer& buffer, const IntRect& block,
                                         const PixelOrganization& organization, int bytesPerChannel, int rowBytes)
{
    constexpr int kMaxColorChannels = 255;
    if (block.IsEmpty() || (bytesPerChannel != 1 && bytesPerChannel != 2 && bytesPerChannel != 4) ||
        organization.colorChannels < 1 || organization.colorChannels > kMaxColorChannels)
        return std::nullopt;

    const std::int64_t packedRow = std::int64_t{block.Width()} * bytesPerChannel * organization.Channels();
    const std::int64_t stride = std::max<std::int64_t>(packedRow, rowBytes);
    if (stride % bytesPerChannel != 0 || stride > buffer.GetSize() / block.Height())
        return std::nullopt;
    return OVImageBuffer(organization, block, bytesPerChannel, buffer.GetAddress(), static_cast<int>(stride));
}
