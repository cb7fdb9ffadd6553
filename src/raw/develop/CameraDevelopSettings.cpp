/*
 * Corrects a develop's levels, colour and kept area from the camera rules, then trims the output
 * to the preview's format for a few cameras. The neutral derived from the matrix goes in first, so
 * a rule's own neutral replaces it. In each rule group the first match changes colour, then
 * geometry, and later groups build on what earlier ones left in the shared settings. The preview
 * rules work on the resulting rectangle and margins, so they have to run last.
 */
#include "raw/develop/CameraDevelopSettings.h"

#include "raw/develop/CameraNames.h"
#include "raw/develop/CameraRules.h"

namespace {

template <typename T>
void Override(T& value, const std::optional<T>& replacement)
{
    value = replacement.value_or(value);
}

/// The camera's response to equal-energy white.
std::optional<CameraValues> NeutralOf(const CameraMatrix& cameraMatrix)
{
    // Dividing by the largest of the three keeps them at 1 or below. Row sums of 1, 2, 1.5 and 0
    // give 0.5, 1, 0.75 and, with green standing in for the fourth, 1.
    const auto [red, green, blue, fourth] = cameraMatrix.RowSums();
    if (!(red > 0 && green > 0 && blue > 0))
        return std::nullopt;
    const float largest = std::max({red, green, blue});
    return CameraValues{red / largest, green / largest, blue / largest, (fourth > 0 ? fourth : green) / largest};
}

void ApplyColourRule(const CameraRule& rule, CameraDevelopSettings& settings)
{
    Override(settings.exposureOffset, rule.exposure);
    Override(settings.blackLevel, rule.black);
    Override(settings.whiteLevel, rule.white);
    Override(settings.cameraNeutral, rule.neutral);
    Override(settings.analogBalance, rule.analogBalance);
    Override(settings.look, rule.look);
    Override(settings.demosaicNoiseThreshold, rule.noiseThreshold);
    Override(settings.demosaicSmoothing, rule.smoothing);
    Override(settings.matchPreviewColour, rule.matchColour);
    if (rule.threeColours)
        settings.colourKind = RawColorKind::ThreeColorMosaic;
    // The white given here only tells the depths apart and is not stored. With 600 and 15892, a
    // white level of 4095 is nearer to 3973, so black becomes 150; at 16383 it becomes 600.
    if (const auto& levels = rule.blackByDepth) {
        const bool twelveBits =
            std::abs(settings.whiteLevel - levels->white / 4) < std::abs(settings.whiteLevel - levels->white);
        settings.blackLevel = twelveBits ? levels->black / 4 : levels->black;
    }
}

void ApplyGeometryRule(const CameraRule& rule, const SensorToOutput& mapping, const IntRect& uncorrected,
                       CameraDevelopSettings& settings)
{
    const int f = mapping.binFactor;
    const auto binned = [f](int photosites) { return (photosites + f / 2) / f; };
    const auto upright = [&](int x, int y) { return mapping.turned ? Vector2<int>(y, x) : Vector2<int>(x, y); };

    // Margins are photosites as the sensor lies, so they are neither binned nor turned. Additions
    // pile up over the groups.
    settings.margins += Vector2<int>(rule.addMargins.x, rule.addMargins.y);
    if (rule.margins)
        settings.margins = {rule.margins->x, rule.margins->y};
    // Cut from the uncorrected rectangle, so a later group's crop replaces an earlier one. A crop
    // of 24 by 16 at bin factor 2 takes off 12 by 8 pixels, or 8 by 12 when turned.
    if (rule.crop) {
        settings.outputRect = {uncorrected.UpperLeft(),
                               uncorrected.LowerRight() - upright(rule.crop->x / f, rule.crop->y / f)};
    }
    if (rule.trimRaw) {
        settings.outputRect = {{0, 0},
                               upright(binned(mapping.rawSize.x) - 2 * binned(rule.trimRaw->x),
                                       binned(mapping.rawSize.y) - 2 * binned(rule.trimRaw->y))};
    }
}

} // namespace

void ApplyCameraDevelopSettings(std::string_view cameraKey, const CameraMatrix& cameraMatrix,
                                const SensorToOutput& mapping, CameraDevelopSettings& settings)
{
    Override(settings.cameraNeutral, NeutralOf(cameraMatrix));

    const IntRect uncorrected = settings.outputRect;
    for (const std::span<const CameraRule> group : CameraRuleGroups()) {
        const auto rule = std::ranges::find_if(group, [&](const CameraRule& candidate) {
            return candidate.atStartOnly ? cameraKey.starts_with(candidate.names)
                                         : ContainsAnyName(cameraKey, candidate.names);
        });
        if (rule != group.end()) {
            ApplyColourRule(*rule, settings);
            ApplyGeometryRule(*rule, mapping, uncorrected, settings);
        }
    }
}

void ApplyPreviewAspectRules(std::string_view cameraKey, Vector2<int> previewSize, CameraDevelopSettings& settings)
{
    const bool panasonic = ContainsAnyName(cameraKey, "Panasonic DMC-FZ100|Panasonic DMC-FZ200|Panasonic DMC-GF2");
    if (panasonic)
        settings.margins = {0, 0};
    if (panasonic || ContainsAnyName(cameraKey, "Sony ILCE-7S"))
        settings.outputRect = FitRectToPreviewAspect(settings.outputRect, previewSize);
}

IntRect FitRectToPreviewAspect(const IntRect& rect, Vector2<int> previewSize)
{
    const auto [shortSide, longSide] = std::minmax(previewSize.x, previewSize.y);
    if (shortSide <= 0 || rect.IsEmpty())
        return rect;

    const double aspect = static_cast<double>(longSide) / shortSide;
    // The rectangle's own shape, not the preview's, says which way the ratio goes. A 1920 x 1080
    // preview cuts 4000 x 3000 to 4000 x 2250, as the wanted width of 5333 is clamped to 4000.
    const double widthOverHeight = rect.Width() < rect.Height() ? 1 / aspect : aspect;
    const auto fitted = [](double wanted, int available) {
        return static_cast<int>(std::clamp<double>(std::floor(wanted + 0.5), 1, available));
    };
    return {rect.left, rect.top, rect.left + fitted(rect.Height() * widthOverHeight, rect.Width()),
            rect.top + fitted(rect.Width() / widthOverHeight, rect.Height())};
}
