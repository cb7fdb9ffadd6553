/*
 * Turns a decoded source into the upright 16-bit working image. `RenderInputImage` sets up a job
 * whose pipeline has one stage; that stage splits tiles into patches and for each one widens the
 * samples, scales or crops them where needed, applies the colour transform and turns the result
 * upright. `TransformToWorkingSpace` decides whether colours are converted, and a null transform
 * means that they stay. `ConvertRowsToWorkingSpace` is the short way for upright sources at full
 * size, and `InputBandConverter` uses it too, band by band.
 */
#include "FrameworkLib/render/InputRenderPipeline.h"

#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/render/Orientation.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/resample/ScaleCropAndRotate.h"

namespace {

using WorkingImage = Image<std::uint16_t>;

/// Settings of earlier process versions were tuned in the source's own colour space.
constexpr int kFirstProPhotoVersion = 201412;

// The area asked for and the scaling itself have to use the same filter, or `Scaled` could read
// too few source pixels.
constexpr auto kInterpolation = OVImageUtils::InterpolationLanczosAdapt;
// Abort is tested once a patch, so this size also bounds how much work follows a request to stop.
constexpr Vector2<int> kPatchSize(512, 128);

/// `sourceMaximum` is an `unsigned`, or a constant that lets the compiler do without the division.
template <typename Sample>
void RescaleSamples(const OVImageBuffer& source, auto sourceMaximum, OVImageBuffer& destination)
{
    const IntRect area = source.rect.Intersection(destination.rect);
    const int count = area.Width() * source.pixelStep;
    const auto maximum = static_cast<std::uint16_t>(destination.maxValue);
    for (int y = area.top; y < area.bottom; ++y) {
        const Sample* in = source.At<Sample>(area.left, y);
        std::uint16_t* out = destination.At<std::uint16_t>(area.left, y);
        // The product of two 16-bit values fits 32 unsigned bits, 65535 * 65535 being 4294836225;
        // as `int` it would overflow. Division truncates: byte 128 of 255 with a destination
        // maximum of 32768 gives 4194304 / 255 = 16448.
        for (int i = 0; i < count; ++i)
            out[i] = static_cast<std::uint16_t>(unsigned{maximum} * in[i] / sourceMaximum);
    }
}

WorkingImage InWorkingRange(const OVImageBuffer& source, const IntRect& area)
{
    // Covers just the part of `area` that the source has, so the result can be smaller than what
    // was asked for.
    WorkingImage working(source.organization, area.Intersection(source.rect));
    ConvertToWorkingRange(source, working);
    return working;
}

class InputRenderStage final : public RenderStage {
public:
    InputRenderStage(ColorManager::Transform transform, const MediaParams& params) : m_transform(std::move(transform))
    {
        // Left at its default otherwise, which `RenderPatch` relies on to mean no crop.
        if (CropsOrRotates(params))
            m_crop = CropAndRotationParameters::fromString(GetParamText(params, Key::CropAndRotation), false);
    }

    RenderTaskList CreateTasks(int partCount, const RenderBlockContext& context) override
    {
        // A block that has nothing to read, such as one of a region beside the source, makes no work.
        if (!context.inputView)
            return {};
        // `ConvertToWorkingRange` has no case for wider samples and would leave the pixels
        // unwritten.
        if (context.inputView->bytesPerChannel > 2)
            throw RenderException();
        // The tasks refer to `context` and to this stage without owning them, so both must outlive
        // the tasks.
        return MakeTileTasks(PointwiseTileCount(partCount), context,
                             [this, &context](OVImageBuffer& tile, ProgressUpdateSink&) {
                                 // The owner of the job counts progress by the look alone.
                                 ProgressRange unreported;
                                 ForEachPatch(tile.rect, kPatchSize, unreported, [&](const IntRect& patch) {
                                     context.abortTester->ThrowIfAborted();
                                     RenderPatch(context, {tile, patch});
                                 });
                             });
    }

    /// Every block reads from the whole source region.
    IntRect InputRectFor(const IntRect& /*outputRect*/, const IntRect& /*scaledRegionRect*/,
                         const RenderBlockContext& context, Vector2<int>& clipSize) const override
    {
        clipSize = context.sourceRectCopy.LowerRight();
        return context.sourceRectCopy;
    }

private:
    void RenderPatch(const RenderBlockContext& context, OVImageBuffer patch) const
    {
        const int orientation = context.inputView->organization.orientation;
        const bool upright = orientation == 0 || orientation == 1;
        // Corners in reversed order and a crop without area are read as the crop tool reads them.
        const CropAndRotationParameters crop = m_crop.inOrder(context.sourceRect.Width(), context.sourceRect.Height());
        // The short way needs every pixel of the patch to be in the input view, because it writes
        // only where the two overlap.
        if (upright && !crop.valid && context.sourceRect == context.targetRect &&
            patch.rect.EnclosedBy(context.inputView->rect)) {
            ConvertRowsToWorkingSpace(*context.inputView, m_transform, patch);
            return;
        }
        // The patch is upright and the source may not be, so its rectangle is first mapped back to
        // the stored orientation. `CopyWithOrientation` below turns the pixels upright once their
        // colours are done.
        WorkingImage scaled = Scaled(context, crop, UnorientRect(orientation, context.targetRect, patch.rect));
        if (m_transform)
            ColorManager::ApplyTransform(m_transform, scaled, scaled);
        CopyWithOrientation(scaled, context.targetRect, patch);
    }

    /// `area` of the target, still in the stored orientation.
    static WorkingImage Scaled(const RenderBlockContext& context, const CropAndRotationParameters& crop,
                               const IntRect& area)
    {
        using namespace OVImageUtils;
        const OVImageBuffer& source = *context.inputView;
        if (!crop.valid && context.sourceRect == context.targetRect)
            return InWorkingRange(source, area);

        WorkingImage scaled(source.organization, area);
        if (crop.valid) {
            // Only the source pixels that the filter needs for this area are widened, not the
            // whole view.
            const IntRect needed = ScaleCropAndRotateImageInputAreaDesired(area, context.targetRect, kInterpolation,
                                                                           crop, context.sourceRect);
            ScaleCropAndRotateImage(scaled, InWorkingRange(source, needed), context.targetRect, kInterpolation, crop,
                                    context.sourceRect);
        } else {
            const IntRect needed =
                ScaleImageInputAreaDesired(area, context.sourceRect, context.targetRect, kInterpolation);
            // Cleared so that pixels which `ScaleImage` might not write have a defined value.
            scaled.Clear();
            ScaleImage(scaled, InWorkingRange(source, needed), context.sourceRect, context.targetRect, kInterpolation);
        }
        return scaled;
    }

    ColorManager::Transform m_transform; ///< Null when the colours stay as they are.
    CropAndRotationParameters m_crop;
};

// Wraps the stage with a transform chosen beforehand, so that the rendered colours and the layout
// given to the output agree.
class InputRenderPipeline final : public RenderPipeline {
public:
    explicit InputRenderPipeline(ColorManager::Transform transform) : m_transform(std::move(transform)) {}

    StageList BuildStages(const MediaParams& params) override
    {
        return {std::make_shared<InputRenderStage>(m_transform, params)};
    }

    /// The requested region, upright.
    IntRect MapOutputRect(const IntRect& scaledRegionRect, const IntRect& /*imageRect*/, const MediaParams& params,
                          double /*inverseMeanScale*/) const override
    {
        // The region is the whole frame. Scaling the image by the mean of two factors could miss it by a pixel.
        return OrientRect(GetParamInt(params, Key::InputOrientation), scaledRegionRect, scaledRegionRect);
    }

private:
    ColorManager::Transform m_transform;
};

} // namespace

// Gives null when the samples are to keep their colours; callers pass the same answer on to
// `WorkingLayout`.
ColorManager::Transform TransformToWorkingSpace(const PixelOrganization& source, const MediaParams& params)
{
    if (GetParamInt(params, Key::ProcessVersion) < kFirstProPhotoVersion ||
        source.colorSpace == ColorSpaceId::ProPhotoRGB || source.colorSpace == ColorSpaceId::Unspecified)
        return nullptr;

    // A host gets its pixels back in their own profile, so there has to be a way back into it.
    const ColorManager::Profile profile = ColorManager::GetProfile(source);
    // Without a profile there is nothing to convert from. The standalone program needs no way back
    // and skips the second test.
    if (!profile ||
        (CurrentHostKind() != HostKind::Standalone && !(profile->IsUsableAsInput() && profile->IsUsableAsOutput())))
        return nullptr;

    // Made for 2-byte samples up to `kMaxValue15`, so samples have to be widened before it is
    // applied.
    return ColorManager::CreateTransform(profile, ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::ProPhotoRGB),
                                         2, kMaxValue15, source.hasAlpha, source.colorModel);
}

PixelOrganization WorkingLayout(const PixelOrganization& source, bool transformed)
{
    PixelOrganization working = source;
    // The working pixels are upright, so keeping the stored orientation would have them turned a
    // second time.
    working.orientation = 1;
    if (transformed) {
        working.colorSpace = ColorSpaceId::ProPhotoRGB;
        working.iccProfile = nullptr;
    }
    return working;
}

// Unlike `EffectiveCrop`, counts a valid crop of the whole image too; `InputBandConverter` then
// declines the source.
bool CropsOrRotates(const MediaParams& params)
{
    return GetParamBool(params, Key::EnableCropAndRotate) &&
           CropAndRotationParameters::fromString(GetParamText(params, Key::CropAndRotation), false).valid;
}

// Writes the rows that both images share and leaves the rest of `destination` alone, so threads
// can fill separate bands of one image.
void ConvertRowsToWorkingSpace(const OVImageBuffer& source, const ColorManager::Transform& transform,
                               OVImageBuffer& destination)
{
    const IntRect area = source.rect.Intersection(destination.rect);
    // Opaque bytes need no widened row of their own: the transform looks up what each byte widens to.
    const bool fromBytes = transform && source.bytesPerChannel == 1 && source.maxValue == kMaxValue8 &&
                           !source.organization.hasAlpha &&
                           transform->SourceFormat() == ColorRowFormat{2, destination.maxValue, false};
    for (int y = area.top; y < area.bottom; ++y) {
        if (fromBytes) {
            transform->TransformWidenedBytes(source.At<std::uint8_t>(area.left, y),
                                             destination.At<std::uint8_t>(area.left, y), area.Width());
            continue;
        }
        // Borrowed, for these two views are made some twenty thousand times a picture, on every core.
        const IntRect row(area.left, y, area.right, y + 1);
        // A view of the destination row itself: widening writes there, and the transform then
        // works in place.
        OVImageBuffer working = destination.BorrowedView(row);
        ConvertToWorkingRange(source.BorrowedView(row), working);
        if (transform)
            ColorManager::ApplyTransform(transform, working, working);
    }
}

std::shared_ptr<OVImageBuffer> RenderInputImage(const std::shared_ptr<OVImageBuffer>& source,
                                                const IntRect& sourceRegion, const IntRect& targetSize,
                                                const IntRect& outputRect, const MediaParams& params, int partCount,
                                                const std::shared_ptr<ProgressAbortDelegate>& delegate,
                                                OVResult* result)
{
    RenderJob job;
    job.partCount = partCount;
    job.params = params;
    job.delegate = delegate;
    job.source = source;

    const auto prepare = [&] {
        job.orientation = source->organization.orientation;
        const auto [sx, sy] = OrientedScaleFactors(sourceRegion, targetSize, job.orientation);
        // Frames stay in the stored orientation: a 4000 x 3000 source lying on its side, with an
        // upright target of 750 x 1000, is scaled by 0.25 to 1000 x 750.
        job.SetFrames(sourceRegion, sourceRegion.ScaledWithRounding(sx, sy));

        const ColorManager::Transform transform = TransformToWorkingSpace(source->organization, params);
        job.output =
            std::make_shared<OVImageBuffer>(WorkingLayout(source->organization, transform != nullptr), outputRect, 2);
        // Where the region reaches past the source, or the output past the upright frame, some
        // pixels have nothing to be rendered from and would otherwise stay undefined.
        if (!sourceRegion.EnclosedBy(source->rect) ||
            !outputRect.EnclosedBy(OrientRect(job.orientation, job.targetRect, job.targetRect)))
            job.output->Clear();
        return std::make_shared<InputRenderPipeline>(transform);
    };
    return RenderToImage(job, prepare, result);
}

// Samples already in the destination's range are copied, the others rescaled. Samples that are
// neither 1 nor 2 bytes wide match no case, and `destination` stays as it was.
void ConvertToWorkingRange(const OVImageBuffer& source, OVImageBuffer& destination)
{
    // A maximum of 0 would divide by zero when rescaling.
    const unsigned maximum = std::max(source.maxValue, 1);
    if (source.bytesPerChannel == 1 && maximum == kMaxValue8)
        RescaleSamples<std::uint8_t>(source, std::integral_constant<unsigned, kMaxValue8>(), destination);
    else if (source.bytesPerChannel == 1)
        RescaleSamples<std::uint8_t>(source, maximum, destination);
    else if (source.bytesPerChannel == 2 && source.maxValue == destination.maxValue)
        destination.CopyFrom(source.rect, source);
    else if (source.bytesPerChannel == 2 && maximum == kMaxValue16)
        RescaleSamples<std::uint16_t>(source, std::integral_constant<unsigned, kMaxValue16>(), destination);
    else if (source.bytesPerChannel == 2)
        RescaleSamples<std::uint16_t>(source, maximum, destination);
}
