/*
 * Converts single colours and whole 8-bit images between the host's colour spaces, and writes a
 * gray into a pixel of a given layout. Single colours go through SafeColorServices, and
 * Convert_Color turns to plain arithmetic for pairs that the host refused when probed; images go
 * through the separate colour space suite and have no such fallback. What the host can convert is
 * kept in function-local statics, so the answers got with the first call's record also serve later
 * calls.
 */
#include "psfilterlib/host/HostColor.h"

#include "psfilterlib/host/HostCall.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace OVPhotoshopUtil {

namespace {

using enum HostColorSpace;

// Up for the length of a Choose request in SafeColorServices; Probe lowers it too.
bool host_color_picker_up = false;

std::optional<HostColor> ConvertInHost(const HostCall& call, HostColorSpace source, const HostColor& color,
                                       HostColorSpace result)
{
    // The service writes its result into the same struct that carries the request, so the
    // components are read back from `info`.
    ColorServicesInfo info{ColorServicesInfo::Selector::Convert, source, result, color};
    if (SafeColorServices(call, info) != HostError::None)
        return std::nullopt;
    return info.components;
}

/// Whether the host converts the colour that every probe uses.
bool Probe(const HostCall& call, HostColorSpace source, HostColorSpace result)
{
    const bool converted = ConvertInHost(call, source, {50, 100, 150, 200}, result).has_value();
    host_color_picker_up = false;
    return converted;
}

/// In the host's CMYK, 255 is no ink.
void ConvertByFormula(HostColorSpace source, const HostColor& in, HostColorSpace result, HostColor& out)
{
    // Scales a component by the fourth one and rounds to nearest: 200 with a fourth component of
    // 128 gives floor(100.39 + 0.5) = 100, and 255 leaves it unchanged.
    const auto darkened = [&](int i) { return static_cast<std::int16_t>(std::floor(in[i] * (in[3] / 255.0) + 0.5)); };
    const int brightest = std::max({in[0], in[1], in[2]});

    // Each branch reads what it needs before overwriting it, so `in` and `out` may be the same
    // object.
    if (source == CMYK && result == Gray) {
        out[0] = in[3];
    } else if (source == CMYK && result == RGB) {
        out = {darkened(0), darkened(1), darkened(2), out[3]};
    } else if (source == RGB && result == Gray) {
        // The added 1 rounds the mean to nearest: a sum of 5 gives 6 / 3 = 2, a sum of 4 gives 5 /
        // 3 = 1.
        out[0] = static_cast<std::int16_t>((in[0] + in[1] + in[2] + 1) / 3);
    } else if (source == RGB && result == CMYK) {
        // The fourth component carries the gray level, as gray to CMYK and CMYK to gray have it.
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<std::int16_t>(in[i] + 255 - brightest);
        // RGB (200, 100, 50) has 200 as its brightest and so becomes (255, 155, 105, 200).
        out[3] = static_cast<std::int16_t>(brightest);
    } else if (source == Gray && result == CMYK) {
        out = {0, 0, 0, in[0]};
    } else if (source == Gray && result == RGB) {
        out = {in[0], in[0], in[0], out[3]};
    } else {
        // Pairs without a formula of their own pass all four numbers through unchanged.
        out = in;
    }
}

// Admits only layouts of 1, 3 or 4 colour channels, which keeps the copies in
// ConvertByteImageColorSpace within a four-byte colour.
bool FitsColorArray(const PixelOrganization& layout)
{
    const auto space = static_cast<HostColorSpace>(layout.colorModel);
    return (space == RGB || space == Gray || space == CMYK) && layout.colorChannels == Color_Space_Channels(space);
}

/// The host's 8-bit gray, and one of its 8-bit inks as a sample.
std::int16_t GrayByte(std::uint8_t gray)
{
    return gray;
}
std::int16_t GrayByte(std::uint16_t gray)
{
    // Full scale is 32768 here, and half of it is added to round to nearest: 16384 gives (4177920
    // + 16384) >> 15 = 128.
    return static_cast<std::int16_t>((gray * 255 + 16384) >> 15);
}
std::int16_t GrayByte(float gray)
{
    // Float samples may lie outside 0..1, hence the clamp: 1.2 gives 306, which is held at 255.
    return static_cast<std::int16_t>(std::clamp(std::floor(gray * 255 + 0.5f), 0.0f, 255.0f));
}

template <typename T>
T InkSample(std::uint8_t ink)
{
    // The 16-bit branch adds about half the divisor to round: ink 128 gives 4194432 / 255 = 16448,
    // and 255 gives 32768.
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return ink;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return static_cast<T>((ink * 32768 + 128) / 255);
    else
        return static_cast<T>(ink / 255.0f);
}

/// Full scale times `level`: clamped to 0..1 and truncated for whole-number samples, as computed for floating ones.
template <typename T>
T Scaled(double level)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(level);
    else
        return static_cast<T>(std::clamp(level, 0.0, 1.0) * kFullSample<T>);
}

// The host may still fail on this gray although it converted the test colour; the formula below
// then takes over.
template <typename T>
void SetCmykGray(const HostCall& call, T* inks, T gray, bool host_cmyk_conversion_available)
{
    if (host_cmyk_conversion_available) {
        if (const auto converted = ConvertInHost(call, Gray, {GrayByte(gray), 0, 0, 0}, CMYK)) {
            for (int i = 0; i < 4; ++i)
                inks[i] = InkSample<T>(static_cast<std::uint8_t>((*converted)[i]));
            return;
        }
    }
    const double level = double(gray) / kFullSample<T>;
    // A level of 0.5 gives 0.7 for the first ink and 0.75 for the next two; a level of 1 gives
    // full scale for all of them.
    inks[0] = Scaled<T>(0.6 * level + 0.4);
    inks[1] = inks[2] = Scaled<T>((level + 1) * 0.5);
    inks[3] = gray;
}

} // namespace

ColorModel ColorServicesSpaceToPixelOrgSpace(HostColorSpace space)
{
    // Relies on RGB to Gray being one run of enumerators with equal numbers in both enums; a new
    // enumerator inside the run needs a partner.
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

HostResult SafeColorServices(const HostCall& call, ColorServicesInfo& info)
{
    const auto& services = call.record.colorServices;
    if (!services)
        return HostError::General;
    // Raised before the call and lowered after it, so that code running while the service shows
    // its picker sees it up.
    if (info.selector == ColorServicesInfo::Selector::Choose)
        host_color_picker_up = true;
    const HostResult result = services(info);
    if (info.selector == ColorServicesInfo::Selector::Choose)
        host_color_picker_up = false;
    return result;
}

bool IsHostColorPickerUp()
{
    return host_color_picker_up;
}

bool Host_Can_Convert_Colors(const HostCall& call)
{
    static const bool can_convert = Probe(call, RGB, CMYK);
    return can_convert;
}

bool Host_Can_Convert_Colors(const HostCall& call, HostColorSpace source, HostColorSpace result)
{
    // The lambda runs at once, on the first call: nine probes, equal spaces included, kept as
    // (source, result) pairs.
    static const auto test_conversion_result = [&] {
        std::set<std::pair<HostColorSpace, HostColorSpace>> working;
        for (const auto to : {RGB, Gray, CMYK}) {
            for (const auto from : {RGB, Gray, CMYK}) {
                if (Probe(call, from, to))
                    working.emplace(from, to);
            }
        }
        return working;
    }();
    return test_conversion_result.contains({source, result});
}

void Convert_Color(const HostCall& call, HostColorSpace source, const HostColor& in, HostColorSpace result,
                   HostColor& out)
{
    // If the host refuses this colour although the pair passed its probe, the input numbers come
    // back unconverted; the formula serves only pairs that failed the probe.
    if (source == result)
        out = in;
    else if (Host_Can_Convert_Colors(call, source, result))
        out = ConvertInHost(call, source, in, result).value_or(in);
    else
        ConvertByFormula(source, in, result, out);
}

OVResult ConvertByteImageColorSpace(const HostCall& call, Image<std::uint8_t>& image, const PixelOrganization& target)
{
    const auto& suite = call.colorSpaces;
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
            // The suite takes a 16-bit count, so a row of 40000 pixels goes as runs of 32767 and
            // 7233.
            for (int left = image.rect.left, count = 0; left < image.rect.right; left += count) {
                count = std::min<int>(image.rect.right - left, INT16_MAX);
                // Gray lands in byte 3, RGB in bytes 1 to 3 and CMYK in bytes 0 to 3; the results
                // are read from the same end.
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
        // Assigned last, so that an exception in an earlier run leaves the caller's image whole.
        // `source` refers into `image` and no longer describes the old layout after this.
        image = converted;
    });
}

template <typename T>
void GrayFramebuffer(const HostCall& call, T* pixel, const PixelOrganization& layout, T gray)
{
    // Initialised whatever the layout of the first pixel, so the host is asked even if that one is
    // not CMYK.
    static const bool host_cmyk_conversion_available = ConvertInHost(call, Gray, {0, 0, 0, 0}, CMYK).has_value();

    T* color = pixel + layout.FirstColorIndex();
    if (layout.colorModel == ColorModel::CMYK) {
        SetCmykGray(call, color, gray, host_cmyk_conversion_available);
    } else if (layout.colorModel == ColorModel::Lab) {
        // The gray becomes the lightness, and the two colour axes are put at mid-scale.
        color[0] = gray;
        color[1] = color[2] = kFullSample<T> / 2;
    } else {
        std::fill_n(color, layout.colorChannels, gray);
    }
}

// The template is defined only in this source file, so a sample type used elsewhere needs an
// instantiation here to link.
template void GrayFramebuffer(const HostCall& call, std::uint8_t*, const PixelOrganization&, std::uint8_t);
template void GrayFramebuffer(const HostCall& call, std::uint16_t*, const PixelOrganization&, std::uint16_t);
template void GrayFramebuffer(const HostCall& call, float*, const PixelOrganization&, float);

} // namespace OVPhotoshopUtil
