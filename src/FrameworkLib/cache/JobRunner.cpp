#include "FrameworkLib/cache/JobRunner.h"

#include "FrameworkLib/cache/FailurePlaceholder.h"
#include "FrameworkLib/cache/SourceRefusal.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/imageio/RowsInProgress.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/render/OutputRenderPipeline.h"

#include <QThread>

#include <mutex>
#include <optional>

namespace {

/// A look and a screen image or two of a full-screen 3840 x 2160 preview.
constexpr std::size_t kKeptPreviewBytes = std::size_t{128} << 20;

bool HasImageReader(const QString& path)
{
    return CreateImageIO2ForPath(path) != nullptr;
}

/// What a job's working image is converted to.
struct OutputTarget {
    PixelOrganization organization;
    ColorManager::Profile profile;
    int maxValue = 0;
};

OutputTarget TargetOf(const PixelOrganization& working, const SourceFormat& source, const MediaCacheJob& job,
                      int screenIndex)
{
    OutputTarget target;
    target.organization = working;
    target.organization.hasAlpha = working.hasAlpha && !job.dropAlpha;
    if (job.kind == JobKind::Export) {
        target.organization.colorSpace = job.colorSpace.value_or(source.organization.colorSpace);
        target.organization.iccProfile = job.colorSpace ? nullptr : source.organization.iccProfile;
    }
    target.profile = job.kind == JobKind::Export ? ColorManager::GetProfile(target.organization)
                                                 : ColorManager::CreateMonitorProfile(screenIndex);

    // A file whose white is some odd value is written at the full range of its depth.
    const int sourceMax = source.maxValue <= 0 || source.maxValue == kMaxValue15 ? source.maxValue
                          : source.maxValue <= kMaxValue8                        ? kMaxValue8
                                                                                 : kMaxValue16;
    target.maxValue = job.maxOutputValue > 0 ? job.maxOutputValue : sourceMax;
    return target;
}

} // namespace

bool NeedsRendering(const MediaParams& params)
{
    return std::any_of(params.Values().keyBegin(), params.Values().keyEnd(), [](FourCC key) {
        return !MediaParams::IsIdentityKey(key) && key != Key::IsUserSetting && key != Key::UnsavedChanges;
    });
}

JobRunner::JobRunner(ImageStore& store, bool highDensity, std::function<void()> onOutOfMemory)
    : m_store(store), m_loader(store, highDensity), m_onOutOfMemory(std::move(onOutOfMemory)),
      m_previewPixels(kKeptPreviewBytes)
{}

PixelRecycler* JobRunner::PreviewPixels(JobKind kind) const
{
    return kind == JobKind::Preview || kind == JobKind::FitPreview ? &m_previewPixels : nullptr;
}

std::shared_ptr<OVImageBuffer> JobRunner::Run(const MediaItemPtr& item, const MediaCacheJob& job, int screenIndex,
                                              const std::shared_ptr<ProgressAbortDelegate>& delegate)
{
    std::shared_ptr<OVImageBuffer> image;
    const OVResult result = OVResult::Catching([&] {
        delegate->ThrowIfAborted();
        const LoadRequest request{
            item, m_store.TicketFor(item->RowId()), ParamsFor(*item, job), item->GetPixelSize(), job, delegate};
        if (job.kind == JobKind::PreloadSource)
            m_loader.PreloadSource(request);
        else
            image = Produce(request, screenIndex);
    });
    if (result == OVResult::OutOfMemory) {
        m_previewPixels.Clear();
        m_onOutOfMemory();
    }

    // A view shows that something went wrong; an export must fail rather than write a stand-in over a photograph.
    const bool showsFailure = job.kind != JobKind::Export && job.kind != JobKind::PreloadSource;
    if (!result.Succeeded() && result != OVResult::Aborted && showsFailure)
        image = FailurePlaceholder();
    return image;
}

void JobRunner::ReadExportSourceAhead(const MediaItemPtr& item, const MediaCacheJob& job,
                                      const std::shared_ptr<ProgressAbortDelegate>& delegate)
{
    // Whatever goes wrong here, the item hears nothing of it: the render reads the file again and reports for itself.
    OVResult::Catching([&] {
        if (job.kind != JobKind::Export || item->GetPixelSize().isEmpty() || item->GetLoadState() == LoadState::Invalid)
            return;
        m_loader.ReadExportSourceAhead(
            {item, m_store.TicketFor(item->RowId()), ParamsFor(*item, job), item->GetPixelSize(), job, delegate});
    });
}

MediaParams JobRunner::ParamsFor(const MediaItem& item, const MediaCacheJob& job) const
{
    const MediaParams own = item.GetRenderParams();
    if (!job.render || job.presetKey.isEmpty())
        return own;

    MediaParams preset;
    if (!presetLoader || !presetLoader(job.presetKey, preset))
        throw RenderException();
    for (const FourCC key : {Key::CropAndRotation, Key::EnableCropAndRotate}) {
        if (own.Contains(key))
            preset.SetValue(key, own.GetValue(key));
        else
            preset.Remove(key);
    }
    return preset;
}

CachedImage JobRunner::Load(const LoadRequest& request, const IntRect& target, const IntRect& renderRect,
                            SourceFormat& format)
{
    MediaItem& item = *request.item;
    const bool endedEarly = item.EndsEarly();
    CachedImage loaded;
    QString refusedKind;
    const OVResult result = OVResult::Catching([&] {
        try {
            loaded = m_loader.LoadImage(request, target, renderRect, format);
        } catch (const SourceRefusal& refusal) {
            refusedKind = RefusedKindText(refusal.kind);
            throw;
        }
    });

    // What was found out about the file beforehand says more than "corrupt" does. A lack of memory says nothing
    // about the file, which may well be read at another time.
    const LoadState state = item.GetLoadState();
    if (result != OVResult::Aborted && result != OVResult::OutOfMemory && state != LoadState::Invalid &&
        state != LoadState::UnsupportedCamera) {
        item.SetRefusedKind(refusedKind);
        item.SetLoadState(result.Succeeded() ? LoadState::Loaded : LoadState::Corrupt);
    }
    if (result == OVResult::Aborted)
        result.ThrowIfNotSucceeded();
    if (result == OVResult::OutOfMemory)
        m_onOutOfMemory();
    if (result.Succeeded() && !endedEarly && item.EndsEarly() && onEndsEarly)
        onEndsEarly(request.item);
    return loaded;
}

std::shared_ptr<OVImageBuffer> JobRunner::Produce(const LoadRequest& request, int screenIndex)
{
    const MediaCacheJob& job = request.job;
    const IntRect source(0, 0, request.shownSize.width(), request.shownSize.height());
    const IntRect target = job.fit ? ScaleRectToFit(source, job.size).rect : job.region;
    const IntRect renderRect = !job.renderRect.IsEmpty() ? job.renderRect : target;

    // A file that no reader takes is shown blank; its export is refused, for a blank picture is no rendering of it.
    if (!HasImageReader(request.item->Path())) {
        if (job.kind == JobKind::Export || target.IsEmpty())
            return nullptr;
        const CachedImage blank = m_loader.LoadBlank(request, target);
        return Convert(blank, {blank.image->organization, kMaxValue8}, job, screenIndex, 1);
    }
    // A file known to be unreadable (which the views mark) gives no image.
    if (request.item->GetLoadState() == LoadState::Invalid)
        return nullptr;
    if (source.IsEmpty()) {
        // A file whose size could not be read is read all the same, once its picture is asked for: the read tells
        // whether it is corrupt. Without a size there is nothing to show.
        SourceFormat format;
        const IntRect pixel(0, 0, 1, 1);
        if (FileTypeOfPath(request.item->Path()) != FileType::HostImage)
            Load(request, pixel, pixel, format);
        return nullptr;
    }
    if (target.IsEmpty())
        return nullptr;

    // The look takes its statistics and its margins from the whole picture.
    const bool render = job.render && NeedsRendering(request.params);
    SourceFormat format;
    CachedImage working = Load(request, render ? renderRect : target, renderRect, format);
    if (!working.image)
        return nullptr; // The file proved unreadable, and its item is marked.
    const bool isPreviewQuality = working.image->isThumbnail;

    const int partCount = job.kind <= JobKind::FitPreview ? QThread::idealThreadCount() : 1;
    OVResult result;
    if (render && !isPreviewQuality) {
        // Each part of the look is converted as soon as it is rendered, on the thread that rendered it.
        const OutputTarget output = TargetOf(working.image->organization, format, job, screenIndex);
        std::once_flag begun;
        std::optional<OutputConversion> conversion;
        RenderJob look;
        look.partCount = partCount;
        look.requestKind = static_cast<int>(job.kind);
        look.params = request.params;
        look.SetFrames(source, renderRect);
        look.delegate = request.delegate;
        look.source = std::move(working.image);
        look.selectionMask = working.mask;
        look.partFinished = [&](const OVImageBuffer& part) {
            std::call_once(begun, [&] {
                conversion.emplace(part, target, working.renderRect, static_cast<int>(job.kind), output.maxValue,
                                   output.organization, output.profile, PreviewPixels(job.kind));
                if (job.rows && target.EnclosedBy(working.renderRect))
                    job.rows->Begin(conversion->Output());
            });
            conversion->Convert(part);
            if (job.rows)
                job.rows->Finished(part.rect);
        };
        RenderFilterImage(std::move(look), target, &result, PreviewPixels(job.kind));
        result.ThrowIfNotSucceeded();
        request.delegate->ThrowIfAborted();
        if (!conversion)
            throw RenderException();
        return conversion->Output();
    }
    request.delegate->ThrowIfAborted();

    // Handed over, so that an image that nobody else keeps takes its own conversion.
    std::shared_ptr<OVImageBuffer> image = Convert(std::move(working), format, job, screenIndex, partCount, &result);
    result.ThrowIfNotSucceeded();
    return image;
}

std::shared_ptr<OVImageBuffer> JobRunner::Convert(CachedImage working, const SourceFormat& source,
                                                  const MediaCacheJob& job, int screenIndex, int partCount,
                                                  OVResult* result) const
{
    const OutputTarget output = TargetOf(working.image->organization, source, job, screenIndex);
    // An export's file takes the rows as they are converted.
    const IntRect region = working.renderRect;
    const ConvertedParts parts{[&](const std::shared_ptr<OVImageBuffer>& converted) {
                                   if (converted->rect.EnclosedBy(region))
                                       job.rows->Begin(converted);
                               },
                               [&](const OVImageBuffer& part) { job.rows->Finished(part.rect); }};
    auto image = RenderOutputImage(working.image, working.renderRect, static_cast<int>(job.kind), output.maxValue,
                                   output.organization, output.profile, partCount, result, PreviewPixels(job.kind),
                                   job.rows ? &parts : nullptr);
    if (image)
        image->isThumbnail = working.image->isThumbnail;
    return image;
}
