/*
 * Develops sensor data in two phases. The constructor settles the camera's settings and derives
 * the colour settings from them; then one of three roads, tiled, in place or binned, makes a grid
 * that still lies as the sensor does. Cutting, reshaping and turning come last, except that tiles
 * are placed upright directly where no reshaping is needed. The roads share the settings, the kept
 * rectangle and the match to the embedded preview.
 */
#include "raw/develop/SensorDevelop.h"

#include "raw/color/CameraColorSpec.h"
#include "raw/develop/CameraFrame.h"
#include "raw/develop/CameraNames.h"
#include "raw/develop/InPlaceDevelop.h"
#include "raw/develop/LensInference.h"
#include "raw/develop/RawRenderPipeline.h"

namespace {

constexpr float kHighIso = 6400;
constexpr int kHighIsoNoiseThreshold = 65536;

/// From this shrink on, a better demosaic method would not show.
constexpr int kQuickDemosaicShrink = 3;

// Throws where the file offers no sensor data, which RawImageIO2 answers with LibRaw's develop.
RawSensorData SensorDataOf(const RawFile& file)
{
    std::optional<RawSensorData> data = file.SensorData();
    if (!data)
        throw UnsupportedSensorException();
    return std::move(*data);
}

/// The camera neutral of the white balance that the shot was taken with. A missing multiplier repeats the one before.
std::optional<CameraValues> AsShotNeutral(CameraValues multipliers)
{
    constexpr float kSmallest = 0.1F;
    // Written as a negated comparison so that NaN is refused too. Without a first multiplier there
    // is nothing to repeat, so the whole balance counts as unknown.
    if (!(multipliers[0] > kSmallest))
        return std::nullopt;
    for (std::size_t i = 1; i < multipliers.size(); ++i) {
        if (!(multipliers[i] > kSmallest))
            multipliers[i] = multipliers[i - 1];
    }
    // The neutral is the reciprocal of the multipliers, scaled so that its largest value is 1:
    // multipliers of 2, 1 and 1.5 give 0.5, 1 and 0.67.
    const float lowest = std::ranges::min(multipliers);
    for (float& value : multipliers)
        value = lowest / value;
    return multipliers;
}

/// Nikon's small raw files come with their black level taken off and their colours half developed.
void AdjustForFourComponentNikon(CameraDevelopSettings& camera)
{
    camera.blackLevel = 0;
    camera.exposureOffset = 0;
    camera.look.saturation = 0;
    camera.look.localContrast = 40;
    camera.look.warmth = -10;
    camera.matchPreviewColour = true;
}

} // namespace

// The initialisers build on each other in the order in which the members are declared:
// CameraSettings reads the data, the matrix and the preview, and ColourSettings reads m_camera.
// Moving a member in the class would let one of them read values not yet made.
SensorDevelop::SensorDevelop(const RawFile& file, const RawGeometry& geometry, const RawLibraryFacts& facts,
                             const RawDevelopRequest& request, int binFactor)
    : m_info(file.Info()), m_geometry(geometry), m_request(request), m_binFactor(binFactor), m_data(SensorDataOf(file)),
      m_cameraMatrix(ApplyCameraMatrixOverrides(m_info.CameraKey(), m_data.cameraMatrix)),
      m_preview(EmbeddedPreview::Of(file, geometry)), m_camera(CameraSettings()), m_settings(ColourSettings(facts))
{
    if (m_camera.outputRect.IsEmpty() || m_settings.sensor.Visible().IsEmpty())
        throw RenderException();
    request.abort.ThrowIfAborted();
}

// Later steps overrule earlier ones: first the file's levels, then the rules for the camera, then
// what this shot and this bin factor call for.
CameraDevelopSettings SensorDevelop::CameraSettings() const
{
    CameraDevelopSettings camera;
    camera.blackLevel = m_data.blackLevel;
    camera.whiteLevel = m_data.whiteLevel;
    camera.colourKind = m_data.colourKind;
    ApplyCameraRules(m_info, m_geometry, m_binFactor, m_cameraMatrix,
                     m_preview ? std::optional(m_preview->Size()) : std::nullopt, camera);

    // The shot's own balance wins; the neutral already in the settings remains only where the shot
    // has none.
    camera.cameraNeutral = AsShotNeutral(m_data.asShotMultipliers).value_or(camera.cameraNeutral);
    if (IsRotatedSensor())
        camera.matchPreviewColour = false; // The black corners around the diamond would spoil the statistics.
    if (m_data.IsFourComponent() && ContainsAnyName(m_info.make, "Nikon"))
        AdjustForFourComponentNikon(camera);
    if (m_info.isoSpeed >= kHighIso) {
        camera.demosaicNoiseThreshold = kHighIsoNoiseThreshold;
        camera.look.tone = 0;
    }
    // Must follow the high ISO step, which sets the same field.
    if (m_binFactor > 1)
        camera.look.tone = LookAdjustments::kNoSharpening;
    return camera;
}

RawColorSettings SensorDevelop::ColourSettings(const RawLibraryFacts& facts) const
{
    // Data of four components pass whatever the filter kind, because SensorSampler treats them as
    // RGB.
    if (m_camera.colourKind == RawColorKind::Unsupported && !m_data.IsFourComponent())
        throw UnsupportedSensorException();

    const std::string key = m_info.CameraKey();
    const int channelCount = m_camera.colourKind == RawColorKind::FourColorMosaic ? 4 : 3;
    std::optional<CameraTransform> transform = ComputeWhiteBalance(
        CameraColorSpec::For(m_cameraMatrix, LookupCameraProfile(key), channelCount, m_camera.analogBalance),
        m_camera.cameraNeutral);
    // The sampler divides by the difference of the two levels, so it must be positive.
    if (!transform || !(m_camera.whiteLevel > m_camera.blackLevel))
        throw RenderException();
    // Only the matrix is replaced; the rest of the computed transform stays.
    if (ContainsAnyName(m_info.make, "Canon") && ContainsAnyName(m_info.model, "PowerShot 600"))
        transform->matrix = m_data.cameraToRgb;

    RawColorSettings settings{
        .sensor = {m_info, m_data, m_camera.colourKind, m_camera.blackLevel, m_camera.whiteLevel},
        .organization = m_request.Organization(),
        .colorSpace = m_request.colorSpace,
        .toProPhoto = *transform,
        .curves = {m_camera.exposureOffset, m_request.colorSpace},
        .demosaic = DemosaicContext::ForNoiseThreshold(m_camera.demosaicNoiseThreshold, m_camera.demosaicSmoothing),
        .quickDemosaic = m_request.shrink >= kQuickDemosaicShrink,
        .look = m_camera.look};

    const IntRect& frame = settings.sensor.Frame();
    // The file's own focal length goes first, and the library's fills in where it is missing.
    const float focalLength = m_info.focalLength > 0 ? m_info.focalLength : facts.focalLength;
    // The correction leads from the full frame to the binned one, whose sides are rounded to the
    // nearest pixel: at a factor of 4, a width of 6002 becomes 1501.
    settings.lens = LensCorrection::For(InferLensModel(key, facts.lensModel.toStdString(), focalLength), frame,
                                        {{0, 0}, Binned(frame.Size(), m_binFactor)});
    return settings;
}

IntRect SensorDevelop::KeptRect() const
{
    // A requested crop is honoured only at full size, without a quarter turn or reshaping.
    // Otherwise the camera's whole output is kept.
    const IntRect crop = m_request.crop.Intersection(m_settings.sensor.Frame());
    if (crop.Area() > 1 && m_binFactor == 1 && !IsQuarterTurn(m_geometry.orientation) && !NeedsReshaping())
        return crop;

    // The output rectangle is upright, so the same exchange of sides leads back to the sensor:
    // 4000 x 6000 becomes 6000 x 4000 under a quarter turn.
    Vector2<int> size = Turned(m_camera.outputRect.Size(), m_geometry.orientation);
    // The grid holds half the rows, rounded up so that doubling them covers an odd height: 2001
    // rows need 1001.
    if (m_geometry.heightDoubled)
        size.y = (size.y + 1) / 2;
    IntRect kept({0, 0}, size);
    kept.Offset(m_camera.margins / m_binFactor);
    return kept;
}

// The kept part may reach beyond the visible one, so both are joined and then limited to what the
// frame holds. A rotated sensor needs its whole grid to be turned straight.
IntRect SensorDevelop::Bounds() const
{
    const SensorSampler& sensor = m_settings.sensor;
    return IsRotatedSensor() ? sensor.Frame() : sensor.Visible().Union(KeptRect()).Intersection(sensor.Frame());
}

OVImageBuffer SensorDevelop::Upright(const OVImageBuffer& grid) const
{
    m_request.abort.ThrowIfAborted();
    // Without resampling, one placement cuts, mirrors and turns in a single step.
    if (!NeedsReshaping())
        return OutputPlacement{KeptRect(), m_geometry.orientation, m_geometry.mirrored}.Place(grid);

    // Reshaping works on the grid as the sensor lies, so its target size has the sides exchanged
    // back, and the turn follows afterwards.
    const Vector2<int> size = Turned(m_camera.outputRect.Size(), m_geometry.orientation);
    const OVImageBuffer reshaped = IsRotatedSensor()
                                       ? FujiUnrotate(grid, (m_info.fujiWidth + m_binFactor - 1) / m_binFactor, size)
                                       : DoubleRows(OutputPlacement{KeptRect()}.Place(grid));
    return OutputPlacement{{{0, 0}, size}, m_geometry.orientation, m_geometry.mirrored}.Place(reshaped);
}

OVImageBuffer SensorDevelop::Tiled()
{
    // The match needs the whole picture, which no single tile sees. It is fitted on a binned
    // develop and stored in the settings before the tiles start, so that all of them apply the
    // same one.
    if (m_preview && m_camera.matchPreviewColour) {
        const int factor = m_preview->MatchingBinFactor();
        m_settings.previewMatch = m_preview->FitColour(DevelopBins(m_settings, factor), factor);
    }

    const IntRect bounds = Bounds();
    const auto run = [&](const OutputPlacement& placement, RowBandSink* parts) {
        return RunRawRenderPipeline(m_settings, bounds, placement, m_request.threadCount, m_request.abort, parts);
    };
    // The sink is offered 16-bit pictures only; at another depth the picture is returned whole.
    if (!NeedsReshaping())
        return run({KeptRect(), m_geometry.orientation, m_geometry.mirrored},
                   m_request.bits == 16 ? m_request.parts : nullptr);

    // Resampling needs neighbours across tile borders, so the tiles first fill one grid that is
    // neither turned nor handed to the sink.
    OVImageBuffer grid = run({bounds}, nullptr);
    // Puts the grid back into sensor coordinates, in which KeptRect cuts.
    grid.rect = bounds;
    return Upright(grid);
}

OVImageBuffer SensorDevelop::InPlace() const
{
    OVImageBuffer grid = DevelopInPlace(m_settings, Bounds(), m_request.abort);
    // Brightness is matched only where colour is not and the camera has no exposure offset of its
    // own.
    if (m_preview && m_camera.matchPreviewColour)
        m_preview->MatchColour(grid);
    else if (m_preview && m_camera.exposureOffset == 0)
        m_preview->MatchBrightness(grid);
    m_request.abort.ThrowIfAborted();
    // Follows the match to the preview, as in the tiles.
    ApplyLookAdjustments(grid, m_settings.look);
    return Upright(grid);
}

OVImageBuffer SensorDevelop::BinnedDown() const
{
    // An 8-bit picture is binned in 8 bits; the look adjustments work on 16 bits alone and leave it as it is.
    OVImageBuffer grid = DevelopBins(m_settings, m_binFactor, m_request.bits);
    // Matched before the lens is corrected, just as Tiled fits its match on uncorrected bins.
    if (m_preview && m_camera.matchPreviewColour)
        m_preview->MatchColour(grid, m_binFactor);
    m_request.abort.ThrowIfAborted();
    grid = CorrectLens(m_settings, grid);
    ApplyLookAdjustments(grid, m_settings.look);
    return Upright(grid);
}
