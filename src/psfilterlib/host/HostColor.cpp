#include "psfilterlib/host/HostColor.h"

#include "psfilterlib/host/HostCall.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace OVPhotoshopUtil {

namespace {

using enum HostColorSpace;

std::optional<HostColor> ConvertInHost(HostColorSpace source, const HostColor& color, HostColorSpace result)
{
    ColorServicesInfo info{ColorServicesInfo::Selector::Convert, source, result, color};
    if (SafeColorServices(info) != HostError::None)
        return std::nullopt;
    return info.components;
}

/// In the host's CMYK, 255 is no ink.
HostColor ConvertByFormula(HostColorSpace source, const HostColor& in, HostColorSpace result)
{
    const auto color = [](int a, int b = 0, int c = 0, int d = 0) {
        return HostColor{std::int16_t(a), std::int16_t(b), std::int16_t(c), std::int16_t(d)};
    };
    const auto darkened = [&](int i) { return static_cast<int>(std::floor(in[i] * (in[3] / 255.0) + 0.5)); };
    const int brightest = std::max({in[0], in[1], in[2]});

    if (source == CMYK && result == Gray)
        return color(in[3]);
    if (source == CMYK && result == RGB)
        return color(darkened(0), darkened(1), darkened(2));
    if (source == RGB && result == Gray)
        return color((in[0] + in[1] + in[2] + 1) / 3);
    if (source == RGB && result == CMYK)
        return color(in[0] + 255 - brightest, in[1] + 255 - brightest, in[2] + 255 - brightest, brightest);
    if (source == Gray && result == CMYK)
        return color(0, 0, 0, in[0]);
    if (source == Gray && result == RGB)
        return color(in[0], in[0], in[0]);
    return in;
}

bool FitsColorArray(const PixelOrganization& layout)
{
    const auto space = static_cast<HostColorSpace>(layout.colorModel);
    return (space == RGB || space == Gray || space == CMYK) && layout.colorChannels == Color_Space_Channels(space);
}

template <typename T>
void SetCmykGray(T* inks, T gray)
{
    if (const auto converted = ConvertInHost(Gray, {SampleToByte(gray)}, CMYK)) {
        for (int i = 0; i < 4; ++i)
            inks[i] = SampleFromByte<T>(static_cast<std::uint8_t>((*converted)[i]));
        return;
    }
    const double level = std::min(double(gray) / kFullSample<T>, 1.0);
    inks[0] = static_cast<T>((0.6 * level + 0.4) * kFullSample<T>);
    inks[1] = inks[2] = static_cast<T>((level + 1) * 0.5 * kFullSample<T>);
    inks[3] = gray;
}

} // namespace

ColorModel ColorServicesSpaceToPixelOrgSpace(HostColorSpace space)
{
    return space >= RGB && space <= Gray ? static_cast<ColorModel>(space) : ColorModel::Data;
}

HostColorSpace PixelOrgSpaceToColorServicesSpace(ColorModel model)
{
    if (model >= ColorModel::RGB && model <= ColorModel::Gray)
        return static_cast<HostColorSpace>(model);
    return model == ColorModel::Duotone ? Gray : RGB;
}

int Color_Space_Channels(HostColorSpace space)
{
    return space == CMYK ? 4 : space == Gray ? 1 : 3;
}

HostResult SafeColorServices(ColorServicesInfo& info)
{
    const auto& services = CurrentRecord().colorServices;
    return services ? services(info) : HostError::General;
}

bool Host_Can_Convert_Colors(HostColorSpace source, HostColorSpace result)
{
    static const auto conversions = [] {
        std::set<std::pair<HostColorSpace, HostColorSpace>> working;
        for (const auto to : {RGB, Gray, CMYK}) {
            for (const auto from : {RGB, Gray, CMYK}) {
                if (ConvertInHost(from, {50, 100, 150, 200}, to))
                    working.emplace(from, to);
            }
        }
        return working;
    }();
    return conversions.contains({source, result});
}

HostColor Convert_Color(HostColorSpace source, const HostColor& color, HostColorSpace result)
{
    if (source == result)
        return color;
    if (Host_Can_Convert_Colors(source, result))
        return ConvertInHost(source, color, result).value_or(color);
    return ConvertByFormula(source, color, result);
}

OVResult ConvertByteImageColorSpace(Image<std::uint8_t>& image, const PixelOrganization& target)
{
    const auto& suite = HostCall::Current().colorSpaces;
    const PixelOrganization& source = image.organization;
    if (!suite || !FitsColorArray(source) || !FitsColorArray(target))
        return OVResult::Failure;

    return OVResult::Catching([&] {
        PixelOrganization layout = target;
        layout.hasAlpha = false;
        Image<std::uint8_t> converted(layout, image.rect);

        // The host counts colours in 16 bits, and keeps each at the end of its four bytes.
        std::vector<ColorSpaceSuite::Color8> colors(std::min<int>(image.Width(), INT16_MAX));
        for (int y = image.rect.top; y < image.rect.bottom; ++y) {
            for (int left = image.rect.left, count = 0; left < image.rect.right; left += count) {
                count = std::min<int>(image.rect.right - left, INT16_MAX);
                for (int i = 0; i < count; ++i)
                    std::copy_n(image.At(left + i, y), source.colorChannels, colors[i].end() - source.colorChannels);
                if (suite->Convert8(PixelOrgSpaceToColorServicesSpace(source.colorModel),
                                    PixelOrgSpaceToColorServicesSpace(target.colorModel), colors.data(),
                                    static_cast<std::int16_t>(count)) != HostError::None)
                    throw RenderException();
                for (int i = 0; i < count; ++i)
                    std::copy(colors[i].end() - target.colorChannels, colors[i].end(), converted.At(left + i, y));
            }
        }
        image = converted;
    });
}

template <typename T>
void GrayFramebuffer(T* pixel, const PixelOrganization& layout, T gray)
{
    T* color = pixel + layout.FirstColorIndex();
    if (layout.colorModel == ColorModel::CMYK) {
        SetCmykGray(color, gray);
    } else if (layout.colorModel == ColorModel::Lab) {
        color[0] = gray;
        color[1] = color[2] = kFullSample<T> / 2;
    } else {
        std::fill_n(color, layout.colorChannels, gray);
    }
}

template void GrayFramebuffer(std::uint8_t*, const PixelOrganization&, std::uint8_t);
template void GrayFramebuffer(std::uint16_t*, const PixelOrganization&, std::uint16_t);
template void GrayFramebuffer(float*, const PixelOrganization&, float);

} // namespace OVPhotoshopUtil
