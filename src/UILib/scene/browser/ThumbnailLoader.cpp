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

} // namespace

ThumbnailLoader::ThumbnailLoader(Source source) : m_source(std::move(source))
{
    ConnectToServer(MediaCache::Instance());
    m_quietTimer.setSingleShot(true);
    connect(&m_quietTimer, &QTimer::timeout, this, &ThumbnailLoader::Populate);
}

void ThumbnailLoader::Restart()
{
    m_quietTimer.start(kQuietMs);
}

void ThumbnailLoader::LoadNow()
{
    if (!m_quietTimer.isActive())
        Populate();
}

void ThumbnailLoader::Cancel(const BrowserImageItem& cell)
{
    const uint rowId = cell.Item()->RowId();
    if (m_inFlight.remove(rowId))
        MediaCache::Instance()->CancelRequest(this, rowId);
}

void ThumbnailLoader::Populate()
{
    if (CurrentHostKind() == HostKind::PlugIn)
        return;

    const Cells visible = m_source.visibleCells();
    CancelAllBut(visible);
    RequestThumbnails(visible, false);
    if (m_inFlight.isEmpty())
        RequestThumbnails(visible, true);
    if (m_inFlight.isEmpty())
        RequestThumbnails(m_source.neighbourCells(), false);
    if (m_inFlight.isEmpty())
        Prepare(visible);
}

void ThumbnailLoader::CancelAllBut(const Cells& visible)
{
    QHash<uint, Request> kept;
    QVariantList keptTags;
    for (const BrowserImageItem* cell : visible) {
        const auto request = m_inFlight.constFind(cell->Item()->RowId());
        if (request != m_inFlight.cend() && request->area == cell->ThumbArea()) {
            kept.insert(request.key(), *request);
            keptTags << request.key();
        }
    }
    m_inFlight = kept;
    MediaCache::Instance()->CancelRequestsExcept(this, keptTags);
}

void ThumbnailLoader::RequestThumbnails(const Cells& cells, bool final)
{
    for (BrowserImageItem* cell : cells) {
        const MediaItemPtr item = cell->Item();
        if (!(final ? cell->IsPreliminary() : cell->IsDirty()) || m_inFlight.contains(item->RowId()))
            continue;
        if (item->IsUnreadable()) {
            cell->ShowStatus();
            qCDebug(lcThumbnails).noquote() << "failed" << item->Path();
            emit thumbnailShown(item);
            continue;
        }
        m_inFlight.insert(item->RowId(), {cell, cell->ThumbArea(), final});
        const MediaCacheJob job{
            .kind = JobKind::Thumbnail, .size = cell->ThumbArea(), .render = true, .fullQuality = final};
        MediaCache::Instance()->AddRequest(item, job, this, item->RowId());
    }
}

void ThumbnailLoader::Prepare(const Cells& cells)
{
    for (const BrowserImageItem* cell : cells) {
        if (!cell->Item()->IsUnreadable())
            MediaCache::Instance()->AddRequest(cell->Item(), m_source.preparation(*cell->Item()), this, {});
    }
}

void ThumbnailLoader::OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag)
{
    if (!tag.isValid() || !m_inFlight.contains(tag.toUInt()))
        return;
    const auto [cell, area, final] = m_inFlight.take(tag.toUInt());
    if (m_inFlight.isEmpty())
        Restart();

    // A stand-in for a failed render is not a thumbnail of the photograph: the cell shows that it failed.
    const QPixmap pixmap = DisplayPixmap(image);
    const bool failed = pixmap.isNull() || IsFailurePlaceholder(image) || cell->Item()->IsUnreadable();
    const bool preliminary = !failed && image->isThumbnail && !final;
    if (failed)
        cell->ShowStatus();
    else
        cell->SetThumbnail(pixmap, preliminary);
    qCDebug(lcThumbnails).noquote() << (failed        ? "failed"
                                        : preliminary ? "preliminary"
                                                      : "shown")
                                    << cell->Item()->Path();
    if (area != cell->ThumbArea())
        cell->MarkDirty();
    emit thumbnailShown(cell->Item());
}
