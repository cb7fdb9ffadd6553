/*
 * Turns a job's request into a working image. LoadImage asks the store, takes the item's load
 * lock, asks again, and only then gets a source in the way the job's kind needs, scales it and
 * stores the result. Sources for previews and thumbnails live in the ImageStore; those for exports
 * stay here in m_kept and m_ahead, found by an identity text. m_mutex guards these two and the set
 * of items being loaded, and is not held while a file is read. Failures and aborts leave as
 * exceptions.
 */
#include "FrameworkLib/cache/ImageLoader.h"

#include "FrameworkLib/cache/SourceRefusal.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/render/EffectiveCrop.h"
#include "FrameworkLib/render/InputBandConverter.h"
#include "FrameworkLib/render/InputRenderPipeline.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace {

constexpr QSize kFullSize{ImageIO2::kFullSize, ImageIO2::kFullSize};

IntRect RectOf(QSize size)
{
    return {0, 0, size.width(), size.height()};
}

// One side over the limit is enough; a side equal to it still fits.
bool Exceeds(const IntRect& rect, QSize limit)
{
    return rect.Width() > limit.width() || rect.Height() > limit.height();
}

FileType TypeOf(const LoadRequest& request)
{
    return FileTypeOfPath(request.item->Path());
}

/// Thumbnails are made side by side, one core each, unless the machine has nothing else to do.
int PartCountFor(const LoadRequest& request, bool isSourceRead = false)
{
    // Relies on the order of JobKind: FitPreview and the kinds declared before it count as urgent.
    const bool urgent = request.job.kind <= JobKind::FitPreview || TypeOf(request) == FileType::HostImage;
    const bool idle = isSourceRead && QThreadPool::globalInstance()->activeThreadCount() < 2;
    return urgent || idle ? QThread::idealThreadCount() : 1;
}

/// How large to read the file so that its cropped part still covers `target`.
QSize CropAdjustedReadSize(const LoadRequest& request, const IntRect& target)
{
    const auto crop = EffectiveCrop(request.params);
    const QSize file = request.item->GetFilePixelSize();
    // Without a crop, or with one that leaves no width, the read size is simply the target's.
    const int croppedWidth = crop ? crop->getFinalRect(RectOf(file)).Width() : 0;
    if (croppedWidth <= 0)
        return {target.Width(), target.Height()};

    // A file of 6000 x 4000 cropped to 3000 wide for a target 1500 wide gives 0.5, so it is read
    // at 3000 x 2000 and the cropped part is 1500 wide. The cap at 1 avoids asking for more pixels
    // than the file has, and rounding up keeps the part from falling short.
    const float scale = std::min(1.F, float(target.Width()) / float(croppedWidth));
    return {SaturateToInt(std::ceil(float(file.width()) * scale)),
            SaturateToInt(std::ceil(float(file.height()) * scale))};
}

/// Image and mask through the input pipeline, in new buffers.
CachedImage ResizeSourceImages(const CachedImage& source, const IntRect& renderRect, const IntRect& target,
                               const MediaParams& params, const LoadRequest& request, int partCount)
{
    const IntRect frame = source.image->rect;
    const auto resize = [&](const std::shared_ptr<OVImageBuffer>& pixels, const IntRect& area) {
        OVResult result;
        auto resized = RenderInputImage(pixels, frame, renderRect, area, params, partCount, request.delegate, &result);
        result.ThrowIfNotSucceeded();
        return resized;
    };

    CachedImage resized{resize(source.image, target), nullptr, renderRect};
    if (!resized.image)
        throw RenderException();
    // The new buffer has to carry the mark on, or LoadImage would take a picture made from an
    // embedded preview for one of full quality.
    resized.image->isThumbnail = source.image->isThumbnail;

    if (source.mask) {
        // The mask has a rectangle of its own within the frame, which shrinks by the same factors
        // as the picture: 0.5 for a frame 2000 wide rendered at 1000. A mask that rounds to
        // nothing is dropped.
        const IntRect area = source.mask->rect.ScaledWithRounding(double(renderRect.Width()) / frame.Width(),
                                                                  double(renderRect.Height()) / frame.Height());
        resized.mask = area.IsEmpty() ? nullptr : resize(source.mask, area);
    }
    return resized;
}

/// Reads the file and makes a working image of all of it, scaled to `target`.
CachedImage ReadSource(const LoadRequest& request, const IntRect& target, QSize readSize, bool allowPreview,
                       int partCount, SourceFormat* format = nullptr)
{
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(request.item->Path());
    if (!reader)
        throw RenderException();

    const AbortTester* abort = request.delegate.get();
    CachedImage source;
    // At full size the conversion starts on the first rows while the reader decodes the rest, where it can.
    std::optional<InputBandConverter> bands;
    // Reading in bands is for full-size reads without a mask, since the band path below returns
    // before any mask is read.
    if (readSize == kFullSize && !allowPreview && !reader->HasMask())
        bands.emplace(target, request.params);
    const ReadImageResult result = bands ? reader->ReadImageInBands(source.image, *bands, partCount, abort)
                                         : reader->ReadImageScaled(source.image, readSize.width(), readSize.height(),
                                                                   partCount, abort, allowPreview);
    // Tested before the failures, so that a cancelled job is not reported as a broken file.
    if (result.code == ImageResultCode::Aborted || abort->IsAborted())
        throw RenderAbortException();
    if (result.failInfo == ReadFailInfo::OutOfMemory)
        throw std::bad_alloc();
    if (result.refusedKind != RefusedKind::None)
        throw SourceRefusal(result.refusedKind);
    // Success also needs pixels, either as a whole image or as rows that the converter accepted.
    if (!result.Succeeded() || !(source.image || (bands && bands->Accepted())))
        throw RenderException();
    request.item->SetEndsEarly(result.endsEarly);
    // No whole image means that the converter has taken the rows, and its result already has the
    // target's size. If a band read did deliver a whole image, it goes the ordinary way below.
    if (!source.image) {
        if (format)
            *format = {bands->SourceLayout(), bands->SourceMaxValue()};
        CachedImage working{bands->Finish(), nullptr, target};
        working.fullSize = true;
        return working;
    }

    if (result.successInfo == ReadSuccessInfo::EmbeddedPreview)
        source.image->isThumbnail = true;
    // Noted before the resize, which makes new buffers that no longer tell what the file's pixels
    // were like.
    if (format)
        *format = {source.image->organization, source.image->maxValue};
    // A mask that cannot be read does not fail the job; the image goes on without one.
    if (!reader->HasMask() ||
        !reader->ReadMaskScaled(source.mask, readSize.width(), readSize.height(), partCount, abort).Succeeded())
        source.mask = nullptr;

    // The one resize that gets the crop, as the pixels come straight from the file. Later passes
    // use WithoutCrop, or the picture would be cropped twice.
    CachedImage working = ResizeSourceImages(source, target, target, request.params, request, partCount);
    working.fullSize = readSize == kFullSize;
    return working;
}

/// What an export's source depends on: the file as it is now, the crop and the process version.
QString ExportSourceIdentity(const LoadRequest& request)
{
    const QFileInfo file(request.item->Path());
    // The modification time makes a file that was saved again count as another source. No crop and
    // a default crop give the same text.
    return QStringList{file.filePath(), QString::number(file.lastModified().toMSecsSinceEpoch()),
                       EffectiveCrop(request.params).value_or(CropAndRotationParameters()).toString(false),
                       GetParamText(request.params, Key::ProcessVersion)}
        .join('\n');
}

/// For a second pass over an image that has been cropped already.
MediaParams WithoutCrop(MediaParams params)
{
    params.Remove(Key::CropAndRotation);
    return params;
}

} // namespace

/// Lets one worker at a time read an item's file, so that the others find the result in the store.
class ImageLoader::ItemLoadLock {
public:
    ItemLoadLock(ImageLoader& loader, uint id) : m_loader(loader), m_id(id)
    {
        std::unique_lock lock(loader.m_mutex);
        // The insert both tests and claims the id in one step under the mutex; it fails while
        // another worker holds the same id.
        loader.m_loadEnded.wait(lock, [&] { return loader.m_loading.insert(id).second; });
    }

    ~ItemLoadLock()
    {
        const std::lock_guard lock(m_loader.m_mutex);
        m_loader.m_loading.erase(m_id);
        // Wakes all, because the waiters may want different items and a single wake-up could reach
        // the wrong one.
        m_loader.m_loadEnded.notify_all();
    }

private:
    ImageLoader& m_loader;
    uint m_id;
};

// Sources are limited to 2048 pixels a side, or 4096 at high density, and thumbnail sources to a
// quarter of that, 512 or 1024. The second limit is computed from the first, so their order of
// declaration matters.
ImageLoader::ImageLoader(ImageStore& store, bool highDensity)
    : m_store(store), m_sourceSizeLimit(QSize(2048, 2048) * (highDensity ? 2 : 1)),
      m_thumbnailSourceSize(m_sourceSizeLimit / 4)
{}

CachedImage ImageLoader::LoadImage(const LoadRequest& request, const IntRect& target, const IntRect& renderRect,
                                   SourceFormat& format)
{
    using enum JobKind;
    const JobKind kind = request.job.kind;
    const auto findStored = [&]() -> std::optional<CachedImage> {
        const auto stored = kind == Export ? std::nullopt : m_store.FindResized(request.ticket, target);
        // The store's key holds only the target, and the same target at another zoom shows other
        // pixels, so renderRect has to match as well. A job of full quality also turns down what
        // came from an embedded preview.
        const bool suits =
            stored && stored->renderRect == renderRect && !(request.job.fullQuality && stored->image->isThumbnail);
        return suits ? stored : std::nullopt;
    };
    if (const auto stored = findStored())
        return *stored;

    const ItemLoadLock lock(*this, request.ticket.id);
    // Another worker may have stored the image while this one waited for the lock.
    if (const auto stored = findStored())
        return *stored;
    request.delegate->ThrowIfAborted();

    CachedImage loaded;
    if (kind == Export)
        loaded = LoadExportSource(request, format);
    else if (kind == Preview || kind == FitPreview || kind == PreloadFitPreview)
        loaded = LoadSource(request, Exceeds(renderRect, m_sourceSizeLimit), false, true);
    else
        loaded = LoadThumbnailSource(request, renderRect);

    // The source usually covers the whole picture at its own size; this pass scales it to
    // renderRect and cuts out target.
    if (loaded.image->rect != target || loaded.renderRect != renderRect)
        loaded =
            ResizeSourceImages(loaded, renderRect, target, WithoutCrop(request.params), request, PartCountFor(request));
    if (kind != Export)
        m_store.StoreResized(request.ticket, target, loaded, m_pruneRequest);
    return loaded;
}

CachedImage ImageLoader::LoadBlank(const LoadRequest& request, const IntRect& target)
{
    if (const auto stored = m_store.FindResized(request.ticket, target))
        return *stored;
    CachedImage blank{std::make_shared<OVImageBuffer>(PixelOrganization::RGB(), target, 2), nullptr, target};
    blank.image->Clear();
    m_store.StoreResized(request.ticket, target, blank, m_pruneRequest);
    return blank;
}

void ImageLoader::PreloadSource(const LoadRequest& request)
{
    // LoadSource does not store a JPEG, so reading one ahead would be wasted.
    if (TypeOf(request) == FileType::Jpeg)
        return;
    const ItemLoadLock lock(*this, request.ticket.id);
    LoadSource(request, false, false, true);
}

CachedImage ImageLoader::LoadExportSource(const LoadRequest& request, SourceFormat& format)
{
    const QString identity = ExportSourceIdentity(request);
    std::unique_lock lock(m_mutex);
    // Taken out whether it fits or not, so an old source is let go unless the job asks to keep
    // one.
    std::optional<KeptSource> source = std::exchange(m_kept, std::nullopt);
    if (!source || source->identity != identity) {
        const auto ahead = std::ranges::find(m_ahead, identity, &KeptSource::identity);
        if (ahead != m_ahead.end()) {
            source = std::move(*ahead);
            m_ahead.erase(ahead);
        }
    }
    // Released before the read, which can take long and would hold up every other worker.
    lock.unlock();

    if (!source || source->identity != identity)
        source = ReadExportSource(request, identity);
    if (request.job.keepSource) {
        lock.lock();
        // The copy shares its pixel buffers with the one returned, so neither may be written to.
        m_kept = source;
    }
    format = source->format;
    return source->cached;
}

ImageLoader::KeptSource ImageLoader::ReadExportSource(const LoadRequest& request, const QString& identity) const
{
    KeptSource source{identity, {}, {}};
    // Without previews and at full size, which also lets ReadSource work in bands.
    source.cached =
        ReadSource(request, RectOf(request.shownSize), kFullSize, false, PartCountFor(request), &source.format);
    return source;
}

void ImageLoader::ReadExportSourceAhead(const LoadRequest& request)
{
    const ItemLoadLock itemLock(*this, request.ticket.id);
    const QString identity = ExportSourceIdentity(request);
    {
        const std::lock_guard lock(m_mutex);
        // A source that is already held needs no second read.
        if ((m_kept && m_kept->identity == identity) ||
            std::ranges::find(m_ahead, identity, &KeptSource::identity) != m_ahead.end())
            return;
    }
    KeptSource source = ReadExportSource(request, identity);

    // Checked under the lock, so that an export that is cancelled and then drops the kept sources finds this one.
    const std::lock_guard lock(m_mutex);
    if (request.delegate->IsAborted())
        return;
    m_ahead.push_back(std::move(source));
    // A third source pushes out the one that was read first.
    if (m_ahead.size() > kMostSourcesAhead)
        m_ahead.pop_front();
}

void ImageLoader::DropKeptSources()
{
    // Declared before the lock so that they are destroyed after it, and the large buffers are
    // freed with the mutex already released.
    std::optional<KeptSource> kept;
    std::deque<KeptSource> ahead;
    const std::lock_guard lock(m_mutex);
    kept = std::exchange(m_kept, std::nullopt);
    ahead = std::exchange(m_ahead, {});
}

CachedImage ImageLoader::LoadSource(const LoadRequest& request, bool needFull, bool allowPreview, bool storeAnyway)
{
    // A full source serves every request, a reduced one only those that do not need full size.
    if (const auto stored = m_store.FindSource(request.ticket); stored && (stored->fullSize || !needFull))
        return *stored;

    const IntRect whole = RectOf(request.shownSize);
    // With a limit of 2048, a picture of 6000 x 3000 gets a source of 2048 x 1024.
    const IntRect target = needFull ? whole : ScaleRectToFit(whole, m_sourceSizeLimit).rect;
    const QSize readSize = needFull ? kFullSize : CropAdjustedReadSize(request, target);
    const CachedImage source = ReadSource(request, target, readSize, allowPreview, PartCountFor(request, true));

    // A JPEG is quick to decode again, at just the size that is wanted.
    if (!source.image->isThumbnail && TypeOf(request) != FileType::Jpeg)
        m_store.StoreSource(request.ticket, source, storeAnyway);
    return source;
}

CachedImage ImageLoader::LoadThumbnailSource(const LoadRequest& request, const IntRect& renderRect)
{
    const bool allowPreview = !request.job.fullQuality;
    // Too large for the small source, so the thumbnail is made from the ordinary one.
    if (Exceeds(renderRect, m_thumbnailSourceSize))
        return LoadSource(request, false, allowPreview, false);
    if (const auto stored = m_store.FindThumbnailSource(request.ticket))
        return *stored;

    // These are read at about the thumbnail's own size, and no small source is kept for them.
    if (TypeOf(request) == FileType::Jpeg || (IsRawFileType(TypeOf(request)) && allowPreview))
        return ReadSource(request, renderRect, CropAdjustedReadSize(request, renderRect), allowPreview,
                          PartCountFor(request));

    const IntRect small = ScaleRectToFit(RectOf(request.shownSize), m_thumbnailSourceSize).rect;
    // The loaded source has been cropped already, hence WithoutCrop. Passing false for storeAnyway
    // keeps thumbnail work from adding sources to a full table.
    const CachedImage source = ResizeSourceImages(LoadSource(request, false, allowPreview, false), small, small,
                                                  WithoutCrop(request.params), request, PartCountFor(request));
    if (!source.image->isThumbnail)
        m_store.StoreThumbnailSource(request.ticket, source);
    return source;
}
