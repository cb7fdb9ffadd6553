/*
 * Turns the current view of one image into cache requests and files the results into a processed
 * and an unprocessed set of pictures. Requests go out through Submit under a tag, and the tag that
 * comes back to OnRequestDone tells which picture to replace. A zoomed view asks for its region
 * first; the arrival of that region in TakeProcessed sets off the whole image and, if wanted, the
 * originals. The recorded jobs tell later calls what is in view and whether a new request is
 * needed.
 */
#include "UILib/scene/preview/PreviewRenders.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "UILib/scene/DisplayPixmap.h"

namespace {

/// A render that has run for longer is replaced rather than waited for.
constexpr int kPatienceMs = 500;

// Compares only what depends on the view, so changed image parameters go unnoticed here;
// RequestRender, which skips this test, serves them. With nothing asked since a cancel, the answer
// is false.
bool AsksTheSame(const std::optional<MediaCacheJob>& last, const MediaCacheJob& job)
{
    return last && last->size == job.size && last->region == job.region && last->renderRect == job.renderRect;
}

MediaCacheJob WithoutLook(MediaCacheJob job)
{
    job.render = false;
    return job;
}

} // namespace

PreviewRenders::PreviewRenders(MediaCache& cache, MediaItemPtr item, const QPixmap& placeholder,
                               std::function<PreviewViewport()> viewport)
    : m_cache(cache), m_item(std::move(item)), m_viewport(std::move(viewport)),
      m_hasAlpha(placeholder.hasAlphaChannel())
{
    ConnectToServer(&m_cache);
    m_processed.whole =
        DisplayPixmap(m_cache.GetClosestCachedImage(m_item, {.size = m_item->GetPixelSize(), .render = true}));
    if (m_processed.whole.isNull())
        m_processed.whole = placeholder;
}

bool PreviewRenders::MustWaitFor(Tag tag)
{
    if (!m_cache.IsRequestActive(this, int(tag)))
        return false;
    // An invalid age, as Submit leaves it after a render that is not of the preview kind, means
    // waiting without limit. With a valid age, a render 300 ms old is waited for and one 600 ms
    // old is given up.
    if (!m_requestAge.isValid() || m_requestAge.elapsed() <= kPatienceMs)
        return true;
    // Replaced: the wait for the new render starts from nothing.
    emit idle();
    return false;
}

void PreviewRenders::Submit(Tag tag, const MediaCacheJob& job)
{
    m_cache.CancelRequest(this, int(tag));
    m_cache.AddRequest(m_item, job, this, int(tag));
    if (job.render && job.kind == JobKind::Preview) {
        m_requestAge.start();
        emit waiting();
    } else if (job.render) {
        m_requestAge.invalidate();
    }
}

void PreviewRenders::RequestRender()
{
    const PreviewViewport viewport = m_viewport();
    if (viewport.image.isEmpty())
        return;
    m_renderPending = MustWaitFor(viewport.IsRegion() ? Tag::Region : Tag::Whole);
    if (m_renderPending)
        return;

    if (viewport.IsRegion()) {
        RequestRegion(viewport);
        return;
    }
    // The region job must be gone before RequestWhole runs: RequestOriginals and TakeProcessed
    // read it as the sign that only a part is in view.
    m_cache.CancelRequest(this, int(Tag::Region));
    m_cache.CancelRequest(this, int(Tag::UnprocessedRegion));
    m_regionJob.reset();
    RequestWhole(viewport);
}

void PreviewRenders::RequestRegion(const PreviewViewport& viewport)
{
    const MediaCacheJob job = viewport.RegionJob();
    if (job.region.IsEmpty())
        return;
    // TakeProcessed asks for the whole image again once the region has arrived.
    m_cache.CancelRequest(this, int(Tag::Whole));
    m_regionJob = job;
    m_requestedRegion = viewport.CoveredBy(job);
    Submit(Tag::Region, job);
}

void PreviewRenders::RequestWhole(const PreviewViewport& viewport)
{
    m_wholeJob = viewport.WholeImageJob();
    Submit(Tag::Whole, *m_wholeJob);
    RequestOriginals();
}

void PreviewRenders::RequestOriginals()
{
    if (!m_originalsWanted || !m_wholeJob)
        return;
    if (m_regionJob) {
        m_requestedUnprocessedRegion = m_requestedRegion;
        Submit(Tag::UnprocessedRegion, WithoutLook(*m_regionJob));
    }
    Submit(Tag::UnprocessedWhole, WithoutLook(*m_wholeJob));
}

void PreviewRenders::FollowViewport()
{
    // For a whole view the region job must be unset too: after zooming out, the last whole job may
    // still match although a region was asked for since.
    const PreviewViewport viewport = m_viewport();
    if (viewport.IsRegion() ? AsksTheSame(m_regionJob, viewport.RegionJob())
                            : !m_regionJob && AsksTheSame(m_wholeJob, viewport.WholeImageJob()))
        return;
    Cancel();
    RequestRender();
}

void PreviewRenders::SetOriginalsWanted(bool wanted, bool dropWhenUnwanted)
{
    // A repeated call changes nothing, except that dropping works even when already unwanted:
    // after (false, false) has kept the pictures, (false, true) still clears them.
    if (std::exchange(m_originalsWanted, wanted) == wanted && (wanted || !dropWhenUnwanted))
        return;
    if (wanted) {
        RequestOriginals();
        return;
    }
    if (!dropWhenUnwanted)
        return;
    m_cache.CancelRequest(this, int(Tag::UnprocessedWhole));
    m_cache.CancelRequest(this, int(Tag::UnprocessedRegion));
    m_unprocessed = {};
}

void PreviewRenders::Cancel()
{
    m_cache.CancelRequests(this);
    m_renderPending = false;
    m_wholeJob.reset();
    m_regionJob.reset();
    emit idle();
}

void PreviewRenders::Reset()
{
    Cancel();
    m_processed.region = {};
    m_unprocessed = {};
}

void PreviewRenders::OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tagValue)
{
    const QPixmap picture = DisplayPixmap(image);
    m_hasAlpha = m_hasAlpha || picture.hasAlphaChannel();

    const auto tag = Tag(tagValue.toInt());
    if (tag == Tag::UnprocessedWhole) {
        m_unprocessed.whole = picture;
        if (!m_regionJob)
            m_unprocessed.region = {};
    } else if (tag == Tag::UnprocessedRegion) {
        m_unprocessed.region = picture;
        m_unprocessed.regionRect = m_requestedUnprocessedRegion;
    } else {
        TakeProcessed(tag, picture);
    }
    emit picturesChanged();
}

void PreviewRenders::TakeProcessed(Tag tag, const QPixmap& picture)
{
    // With a region job recorded, the whole picture is a backdrop: its arrival must neither clear
    // the region nor announce `upToDate` a second time.
    const bool isBackdrop = tag == Tag::Whole && m_regionJob;
    if (!picture.isNull() && tag == Tag::Region) {
        m_processed.region = picture;
        m_processed.regionRect = m_requestedRegion;
        if (m_showingUnprocessed)
            m_unprocessed.region = {};
    } else if (!picture.isNull()) {
        m_processed.whole = picture;
        if (!isBackdrop)
            m_processed.region = {};
    }
    emit arrived();

    if (m_renderPending) {
        RequestRender();
        return;
    }
    if (isBackdrop)
        return;
    emit idle();
    // A region that failed leaves the old pictures in place and gets no new backdrop.
    if (tag == Tag::Region && !picture.isNull())
        RequestWhole(m_viewport());
    emit upToDate();
}
