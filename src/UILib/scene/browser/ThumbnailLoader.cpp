/*
 * Turns the browser's cells into requests to the media cache and hands the results back to them. A
 * change of the view restarts a short timer; when it runs out, Populate drops the requests no
 * longer wanted and begins the first round that finds something to ask for. An answer removes its
 * entry from m_inFlight, and the one that empties the table starts the timer again, which brings
 * on the next round. The table is thus both the record of what is pending and the sign that a
 * round is over.
 */
#include "UILib/scene/browser/ThumbnailLoader.h"

#include "FrameworkLib/cache/FailurePlaceholder.h"
#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/product/HostKind.h"
#include "UILib/scene/DisplayPixmap.h"
#include "UILib/scene/browser/BrowserImageItem.h"

#include <QLoggingCategory>

namespace {

constexpr int kQuietMs = 50;

/// Tells, when enabled ("velumine.thumbnails.debug=true" in QT_LOGGING_RULES), each thumbnail as its cell shows it.
Q_LOGGING_CATEGORY(lcThumbnails, "velumine.thumbnails", QtWarningMsg)

/// What a thumbnail request carries, and its result brings back: the cell and the request's serial.
QVariant TagOf(BrowserImageItem* cell, quint64 serial)
{
    return QVariantList{QVariant::fromValue(static_cast<void*>(cell)), QVariant::fromValue(serial)};
}

} // namespace

ThumbnailLoader::ThumbnailLoader(Source source, MediaCache& cache) : m_source(std::move(source)), m_cache(cache)
{
    ConnectToServer(&m_cache);
    m_quietTimer.setSingleShot(true);
    connect(&m_quietTimer, &QTimer::timeout, this, &ThumbnailLoader::Populate);
}

void ThumbnailLoader::Restart()
{
    // Starting a running timer begins its interval anew, so a steady run of calls puts Populate
    // off until 50 ms after the last.
    m_quietTimer.start(kQuietMs);
}

void ThumbnailLoader::LoadNow()
{
    if (!m_quietTimer.isActive())
        Populate();
}

void ThumbnailLoader::Cancel(BrowserImageItem& cell)
{
    if (const auto request = m_inFlight.constFind(&cell); request != m_inFlight.cend()) {
        // The tag is rebuilt from the stored serial to equal the one given to AddRequest. An
        // answer already on its way then finds no entry and is dropped.
        m_cache.CancelRequest(this, TagOf(&cell, request->serial));
        m_inFlight.erase(request);
    }
}

void ThumbnailLoader::Populate()
{
    if (CurrentHostKind() == HostKind::PlugIn)
        return;

    const Cells visible = m_source.visibleCells();
    CancelAllBut(visible);
    RequestThumbnails(visible, false);
    // A round runs only if those before it left nothing pending. With three dirty cells in view,
    // the first adds three entries and the others wait; once these are answered, a later pass
    // reaches the preliminary ones.
    if (m_inFlight.isEmpty())
        RequestThumbnails(visible, true);
    if (m_inFlight.isEmpty())
        RequestThumbnails(m_source.neighbourCells(), false);
    if (m_inFlight.isEmpty())
        Prepare(visible);
}

void ThumbnailLoader::CancelAllBut(const Cells& visible)
{
    QHash<BrowserImageItem*, Request> kept;
    QVariantList keptTags;
    const auto keep = [&](BrowserImageItem* cell, const Request& request) {
        // A request survives only while its cell keeps the size it was made for; otherwise the
        // cell can be asked for again in the same pass. The second test keeps a visible cell with
        // a forced request from being listed twice.
        if (request.area == cell->ThumbArea() && !kept.contains(cell)) {
            kept.insert(cell, request);
            keptTags << TagOf(cell, request.serial);
        }
    };
    for (BrowserImageItem* cell : visible) {
        if (const auto request = m_inFlight.constFind(cell); request != m_inFlight.cend())
            keep(cell, *request);
    }
    for (auto request = m_inFlight.cbegin(); request != m_inFlight.cend(); ++request) {
        if (request->forced)
            keep(request.key(), *request);
    }
    m_inFlight = kept;
    m_cache.CancelRequestsExcept(this, keptTags);
}

void ThumbnailLoader::RequestThumbnails(const Cells& cells, bool final, bool force)
{
    for (BrowserImageItem* cell : cells) {
        const MediaItemPtr item = cell->Item();
        if (!(force || (final ? cell->IsPreliminary() : cell->IsDirty())) || m_inFlight.contains(cell))
            continue;
        // An unreadable item gets no entry, so it cannot hold up the rounds.
        if (item->IsUnreadable()) {
            cell->ShowStatus();
            qCDebug(lcThumbnails).noquote() << "failed" << item->Path();
            emit thumbnailShown(item);
            continue;
        }
        // The entry is stored before the cache is called, so that even an answer given within that
        // call would find its serial.
        const Request request{cell->ThumbArea(), final, force, ++m_lastSerial};
        m_inFlight.insert(cell, request);
        const MediaCacheJob job{
            .kind = JobKind::Thumbnail, .size = cell->ThumbArea(), .render = true, .fullQuality = final};
        m_cache.AddRequest(item, job, this, TagOf(cell, request.serial));
    }
}

void ThumbnailLoader::Prepare(const Cells& cells)
{
    for (const BrowserImageItem* cell : cells) {
        if (!cell->Item()->IsUnreadable())
            m_cache.AddRequest(cell->Item(), m_source.preparation(*cell->Item()), this, {});
    }
}

void ThumbnailLoader::OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag)
{
    // The jobs from Prepare carry an empty tag and end here, which is why they start no further
    // round.
    const QVariantList parts = tag.toList();
    if (parts.size() != 2)
        return;
    // The address is only a key until the table confirms the request; a cancelled cell's pointer
    // is not followed.
    auto* cell = static_cast<BrowserImageItem*>(parts[0].value<void*>());
    // A picture asked for before the cell's last change, whose request was cancelled on its way back, is stale.
    if (const auto request = m_inFlight.constFind(cell);
        request == m_inFlight.cend() || request->serial != parts[1].value<quint64>())
        return;
    const auto [area, final, forced, serial] = m_inFlight.take(cell);
    if (m_inFlight.isEmpty())
        Restart();
    // Made for a room that the cell no longer has: the cell keeps its picture, stays dirty and is asked for again.
    if (area != cell->ThumbArea())
        return;

    // A stand-in for a failed render is not a thumbnail of the photograph: the cell shows that it failed.
    const QPixmap pixmap = DisplayPixmap(image);
    const bool failed = pixmap.isNull() || IsFailurePlaceholder(image) || cell->Item()->IsUnreadable();
    // Only an answer to a request that was not final can be preliminary, so the second round
    // accepts whatever it gets.
    const bool preliminary = !failed && image->isThumbnail && !final;
    if (failed)
        cell->ShowStatus();
    else
        cell->SetThumbnail(pixmap, preliminary);
    qCDebug(lcThumbnails).noquote() << (failed        ? "failed"
                                        : preliminary ? "preliminary"
                                                      : "shown")
                                    << cell->Item()->Path();
    emit thumbnailShown(cell->Item());
}
