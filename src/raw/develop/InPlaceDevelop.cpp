#include "raw/develop/InPlaceDevelop.h"

#include "raw/develop/RawGeometry.h"

namespace {

/// Leaves linear ProPhoto RGB in `work`, unless no method suits the sensor.
bool DemosaicInPlace(const RawColorSettings& settings, OVImageBuffer& work)
{
    const auto method = settings.quickDemosaic ? BayerDemosaicMethod::Bilinear : BayerDemosaicMethod::GradientVote;
    if (DemosaicThreeColours(settings, work, method, work.rect)) {
        ClipAndConvertRgb(work, settings.toProPhoto);
        return true;
    }
    if (settings.sensor.Kind() != RawColorKind::FourColorMosaic)
        return false;

    const FourColorPlanes planes = DemosaicFourColor(work, settings.sensor.Pattern());
    if (!planes.empty())
        CombineFourColorPlanes(planes, work, settings.toProPhoto);
    return !planes.empty();
}

} // namespace

bool DemosaicThreeColours(const RawColorSettings& settings, OVImageBuffer& work, BayerDemosaicMethod bayerMethod,
                          const IntRect& bounds)
{
    const CfaPattern& pattern = settings.sensor.Pattern();
    if (settings.sensor.Kind() != RawColorKind::ThreeColorMosaic)
        return false;
    // At the picture's edge the methods leave a frame of two to four pixels incomplete, which would keep its
    // photosites' samples in every channel: a checkered rim of black and pink around the developed picture.
    if (!work.rect.EnclosedBy(bounds.Expanded(-1)))
        PrefillMosaicRim(work, pattern);

    const auto xTransMethod = settings.quickDemosaic ? XTransDemosaicMethod::Linear : XTransDemosaicMethod::Markesteijn;
    const DemosaicResult result = pattern.IsXTrans() ? DemosaicXTrans(settings.demosaic, work, pattern, xTransMethod,
                                                                      DemosaicEncoding::Perceptual)
                                                     : DemosaicBayer(settings.demosaic, work, pattern, bayerMethod);
    // A method that fails leaves the mosaic, perhaps in the perceptual encoding; it is filled again, so that the
    // colour step takes its cells as they are.
    if (result == DemosaicResult::Failed)
        settings.sensor.Fill(work);
    return result == DemosaicResult::Done;
}

OVImageBuffer DevelopInPlace(const RawColorSettings& settings, const IntRect& bounds, const AbortTester& abort)
{
    const SensorSampler& sensor = settings.sensor;
    OVImageBuffer work = NewRawImage(settings.organization, bounds);
    sensor.Fill(work);
    abort.ThrowIfAborted();

    const bool inProPhoto = DemosaicInPlace(settings, work);
    abort.ThrowIfAborted();

    const CameraTransform transform = (inProPhoto ? CameraTransform() : settings.toProPhoto).Into(settings.colorSpace);
    if (inProPhoto || sensor.Kind() == RawColorKind::Rgb)
        ClipAndConvertRgb(work, transform);
    else
        ConvertMosaicCells(work, sensor.Kind(), sensor.Pattern(), transform);
    settings.curves.Apply(work);
    abort.ThrowIfAborted();
    return CorrectLens(settings, work);
}

OVImageBuffer DevelopBins(const RawColorSettings& settings, int factor, int bits)
{
    OVImageBuffer bins = NewRawImage(settings.organization, {{0, 0}, Binned(settings.sensor.Frame().Size(), factor)});
    settings.sensor.Bin(bins, factor, settings.toProPhoto.Into(settings.colorSpace), bits);
    if (bits == 8)
        return settings.curves.ApplyNarrow(bins);
    settings.curves.Apply(bins);
    return bins;
}

OVImageBuffer CorrectLens(const RawColorSettings& settings, const OVImageBuffer& image)
{
    if (!settings.lens)
        return image;
    if (image.bytesPerChannel == 2) {
        OVImageBuffer corrected = NewRawImage(image.organization, image.rect);
        settings.lens->Apply(image, corrected);
        return corrected;
    }

    // An 8-bit image is resampled as 16 bits of 257 times its values: floor(floor(257 s) / 257) is floor(s), so the
    // result is the floor of its own bilinear mean.
    constexpr int kWiden = kRawMax / 255;
    OVImageBuffer wide = NewRawImage(image.organization, image.rect);
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        const std::uint8_t* from = image.At<std::uint8_t>(image.rect.left, y);
        std::uint16_t* to = wide.At<std::uint16_t>(image.rect.left, y);
        for (int x = 0; x < image.Width(); ++x, from += image.pixelStep, to += wide.pixelStep)
            std::transform(from, from + kRgbChannels, to, [](std::uint8_t v) { return std::uint16_t(v * kWiden); });
    }
    OVImageBuffer corrected = NewRawImage(image.organization, image.rect);
    settings.lens->Apply(wide, corrected);
    OVImageBuffer narrow(image.organization, image.rect, 1);
    narrow.maxValue = image.maxValue;
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        const std::uint16_t* from = corrected.At<std::uint16_t>(image.rect.left, y);
        std::uint8_t* to = narrow.At<std::uint8_t>(image.rect.left, y);
        for (int x = 0; x < image.Width(); ++x, from += corrected.pixelStep, to += narrow.pixelStep)
            std::transform(from, from + kRgbChannels, to, [](std::uint16_t v) { return std::uint8_t(v / kWiden); });
    }
    return narrow;
}
