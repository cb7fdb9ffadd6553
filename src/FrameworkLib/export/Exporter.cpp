#include "FrameworkLib/export/Exporter.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/ExportFiles.h"
#include "FrameworkLib/export/ExportToDiskProgressAbort.h"
#include "FrameworkLib/export/FinalRenderRecord.h"
#include "FrameworkLib/export/InputColorSpaceRecord.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/imageio/RowsInProgress.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/FilterModeCheck.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/IHostAdapter.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/usage/Analytics.h"
#include "ovlib/system/HandOver.h"
#include "ovlib/system/Logger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>

#include <climits>
#include <future>
#include <map>
#include <set>

#include <thread>

namespace {

bool IsUnusable(const MediaItem& item)
{
    return item.GetLoadState() != LoadState::NotLoaded && item.GetLoadState() != LoadState::Loaded;
}

/// Whether the target's disk has room for a rendering of `imageBytes`, uncompressed, and the raw file, with some to
/// spare.
bool HasRoomForBoth(std::size_t imageBytes, const QString& source, const QString& target)
{
    constexpr qint64 kSpare = qint64{256} << 20;
    const qint64 needed = static_cast<qint64>(imageBytes) + QFileInfo(source).size() + kSpare;
    return QStorageInfo(QFileInfo(target).absolutePath()).bytesAvailable() >= needed;
}

/// A chosen folder that is not there yet, such as a desktop folder that was never made, is made for the export.
bool MakeTargetFolder(const ExportJob& job)
{
    return FileTypeOfPath(job.target) == FileType::HostImage || MakePathSafely(QFileInfo(job.target).absolutePath());
}

std::shared_future<RawFileCopy> CopyRawFileAside(const ExportJob& job, const ImageWriteOptions& options)
{
    return std::async(std::launch::async,
                      [source = job.item->Path(), target = job.target, options] {
                          try {
                              return CopyRawFileBeside(source, target, options);
                          } catch (...) {
                              return RawFileCopy{{}, false, Exporter::tr("the copy failed")};
                          }
                      })
        .share();
}

/// The copy of a raw file that goes beside its export, begun as the job's render is: the render waits for the
/// processor and the copy for the disk, which is then free for the rendering when it comes. On a disk that could run
/// out of room for both, none is begun. `box` is the size that the job asks its render for.
std::shared_future<RawFileCopy> BeginRawFileCopy(const ExportJob& job, QSize box, const ImageWriteOptions& options)
{
    // At most four channels of 16 bits.
    constexpr std::size_t kMostBytesPerPixel = 8;
    const std::size_t imageBytes =
        std::size_t(std::max(box.width(), 0)) * std::size_t(std::max(box.height(), 0)) * kMostBytesPerPixel;
    if (!MakeTargetFolder(job) || !HasRoomForBoth(imageBytes, job.item->Path(), job.target))
        return {};
    return CopyRawFileAside(job, options);
}

/// The raw files of an export share their copy among all renderings of them into one folder.
QString RawFileCopyKey(const ExportJob& job)
{
    return job.item->Path() + '\n' + QFileInfo(job.target).absolutePath();
}

/// What a job wrote, and where: a name that another program took while the rendering was encoded is numbered.
struct WrittenRendering {
    WriteImageResult result;
    QString target;
};

/// `usage` hears of the colour space of each write that is begun. The rendering is `image`, or else the picture that
/// `rows` brings while it is rendered.
WrittenRendering WriteRendering(const OVImageBuffer* image, RowsInProgress* rows, const ExportJob& job,
                                const ImageWriteOptions& options, const AbortTester& abort, Analytics& usage)
{
    const auto writer = CreateImageIO2ForType(FileTypeOfPath(job.target));
    WrittenRendering written{WriteImageResult::Failure(), job.target};
    if ((!image && !rows) || !writer)
        return written;
    writer->SetWriteOptions(options);
    if (!MakeTargetFolder(job)) {
        written.result = WriteImageResult::Failure(WriteFailReason::WriteError, WriteFailInfo::OpenFailed);
        return written;
    }

    constexpr int kMostRenumberings = 1000;
    for (int renumbered = 0;; ++renumbered) {
        OVResult::Catching([&] {
            written.result = image ? writer->WriteImage(*image, written.target, job.metadataSource, &abort)
                                   : writer->WriteImageAsRowsCome(*rows, written.target, job.metadataSource, &abort);
        });
        // Of every write that got so far, whatever its end.
        if (const std::optional<QString> colorSpace = writer->TakeWrittenColorSpace())
            RecordInputColorSpace(usage, *colorSpace);
        if (written.result.Succeeded() || options.replaceExisting || abort.IsAborted() ||
            written.result.failInfo == WriteFailInfo::DiskFull || !IsNameTaken(written.target) ||
            renumbered == kMostRenumberings)
            return written;
        do
            written.target = NextNumberedPath(written.target);
        while (IsNameTaken(written.target));
    }
}

QString FailureMessage(WriteFailReason reason, const QString& target)
{
    const QString text =
        reason == WriteFailReason::EncodeError
            ? Exporter::tr("Cannot process %1.\n\n Please make sure you have access to the location where the file "
                           "will be written and that the file is valid.")
            : Exporter::tr("Cannot write %1.\n\n Please make sure you have access to the location where the file will "
                           "be written and that the file is valid.");
    return text.arg(target);
}

/// Whether the rendering is too large for the target's format, whose encoder fails on it.
bool IsTooLargeForTarget(QSize size, const QString& target)
{
    constexpr int kJpegMostPixelsASide = 65500;
    return FileTypeOfPath(target) == FileType::Jpeg && std::max(size.width(), size.height()) > kJpegMostPixelsASide;
}

QString TooLargeMessage(QSize size, const QString& target)
{
    return Exporter::tr("Cannot write %1: a JPEG file holds at most 65500 pixels a side, and the rendering is %2 x %3. "
                        "Please choose TIFF, or a smaller size.")
        .arg(target)
        .arg(size.width())
        .arg(size.height());
}

QString DiskFullMessage(const QString& target)
{
    return Exporter::tr("Cannot write %1.\n\n The disk is full. Please make room on it and try again.").arg(target);
}

/// For a file that has been written from a source that ends early.
QString EndsEarlyMessage(const MediaItem& item, const QString& target)
{
    return Exporter::tr("%1 ends early: the lower part of the picture, or its finer detail, is missing. %2 has been "
                        "written from what there is.")
        .arg(QDir::toNativeSeparators(item.Path()), QDir::toNativeSeparators(target));
}

/// Why an item cannot be rendered, as far as the item knows; empty when it seems usable.
QString SourceFailureMessage(const MediaItem& item)
{
    const QString path = QDir::toNativeSeparators(item.Path());
    switch (item.GetLoadState()) {
    case LoadState::Corrupt:
        if (const QString kind = item.GetRefusedKind(); !kind.isEmpty())
            return Exporter::tr("Cannot open %1: %2 are not supported.").arg(path, kind);
        [[fallthrough]];
    case LoadState::Invalid:
        if (const QFileInfo file(item.Path()); file.isSymLink() && !file.exists())
            return Exporter::tr("Cannot read %1: it is a link to %2, which is not there.")
                .arg(path, QDir::toNativeSeparators(file.symLinkTarget()));
        if (!QFileInfo::exists(item.Path()))
            return Exporter::tr("Cannot read %1: the file is no longer there.").arg(path);
        if (const QString reason = WhyFileIsUnreadable(item.Path()); !reason.isEmpty())
            return Exporter::tr("Cannot read %1: %2.").arg(path, reason);
        if (const QString format = OtherFormatOfContent(item.Path()); !format.isEmpty())
            return Exporter::tr("Cannot read %1: it is a %2 file under the name of another kind.").arg(path, format);
        return Exporter::tr("Cannot read %1: the file is damaged.").arg(path);
    case LoadState::UnsupportedCamera:
        return item.GetStatusMessage();
    case LoadState::NotLoaded:
    case LoadState::Loaded:
        break;
    }
    return {};
}

/// For a render that gave nothing to write.
QString RenderFailureMessage(const ExportJob& job, bool memoryRanOut)
{
    const MediaItem& item = *job.item;
    if (const QString source = SourceFailureMessage(item); !source.isEmpty())
        return source;
    const QString path = QDir::toNativeSeparators(item.Path());
    if (!HasKnownFilterMode(job.look.value_or(item.GetRenderParams())))
        return Exporter::tr("Cannot render %1: its look has an unknown filter mode.").arg(path);
    return memoryRanOut ? Exporter::tr("There is not enough memory to render %1.").arg(path)
                        : Exporter::tr("The rendering of %1 failed.").arg(path);
}

/// Whether the file system can take no file of that name: a name has at most 255 bytes, a path 4095.
bool IsNameTooLong(const QString& target)
{
    return QFile::encodeName(QFileInfo(target).fileName()).size() > NAME_MAX ||
           QFile::encodeName(target).size() >= PATH_MAX;
}

QString NameTooLongMessage(const QString& target)
{
    // The name itself may be thousands of characters long: its start and end say which it is.
    constexpr int kShownCharacters = 120;
    const QString shown = target.size() > kShownCharacters
                              ? target.left(kShownCharacters / 2) + "..." + target.right(kShownCharacters / 2)
                              : target;
    return Exporter::tr("Cannot write %1: the file name is too long (%2 characters). Please choose a shorter name.")
        .arg(shown)
        .arg(QFileInfo(target).fileName().size());
}

} // namespace

/// An export under way. A job passes from `rendering` through `rendered` to `writing`, each of which holds at most one.
struct Exporter::Run {
    ExportJobs jobs;
    ImageWriteOptions options;
    std::size_t nextJob = 0;
    int renderedCount = 0;

    const ExportJob* rendering = nullptr;
    const ExportJob* rendered = nullptr;
    std::shared_ptr<OVImageBuffer> renderedImage; ///< Null when the render failed.
    bool renderedOutOfMemory = false;
    /// The rows of the job that renders, as they are finished; null where its file waits for the whole picture.
    std::shared_ptr<RowsInProgress> renderingRows;
    /// The copies of raw files beside their renderings, by `RawFileCopyKey`, and whether a rendering of each stands.
    struct RawCopy {
        std::shared_future<RawFileCopy> copy;
        bool rendered = false;
    };
    std::map<QString, RawCopy> rawCopies;
    std::size_t readAhead = 0; ///< The job whose source was read ahead last, plus one.
    bool readingAhead = false;
    const ExportJob* writing = nullptr;
    bool writingRendered = false;    ///< Whether the render gave an image to write.
    bool writingOutOfMemory = false; ///< Whether memory ran out during its render.
    FinalRenderFacts writingFacts;
    /// The end of a write that ended while its picture was still being rendered, heard once the render ends.
    std::function<void()> writeEndedEarly;

    bool failed = false;
    bool outOfMemory = false;  ///< At any time during the export.
    bool memoryRanOut = false; ///< Since the last render finished.
    bool lackedSpace = false;
    std::set<const ExportJob*> written;
    QStringList skipped; ///< Why each item known to be unusable was not rendered.
    QElapsedTimer clock;
    QObject connections; ///< The context of whatever must not be heard after the export.
    std::shared_ptr<ProgressAbortDelegate> delegate;
    ExportToDiskProgressAbort* diskProgress = nullptr; ///< The same object; null when the host shows the progress.
    /// Of the read ahead, which shows no progress of its own and stops when the export does.
    std::shared_ptr<ProgressAbortDelegate> aheadDelegate = std::make_shared<ProgressAbortDelegate>();
    std::jthread reader; ///< Reads the source of the job after the one that renders.
    std::jthread writer; ///< Last, since it uses the members above.
};

Exporter::Exporter(std::unique_ptr<IExportUi> ui, const ExportServices& services)
    : m_ui(std::move(ui)), m_services(services)
{
    ConnectToServer(&m_services.cache);
}

Exporter::~Exporter()
{
    if (!m_run)
        return;
    m_run->delegate->Abort();
    m_run->aheadDelegate->Abort();
    if (m_run->diskProgress)
        emit m_run->diskProgress->finished();
}

void Exporter::ExportItems(const MediaList& items, bool accept)
{
    if (IsExporting())
        return;

    if (accept && CurrentHostKind() != HostKind::Standalone) {
        // Never the options of an earlier export: a small JPEG made on the side must not shrink the originals. The
        // user's own photograph keeps all its metadata, its location too.
        StartExport(JobsInPlace(items), {.colorSpace = kSourceColorSpace, .stripGps = false}, true);
    } else if (const auto options = m_ui->AskForOptions(items); options && !items.isEmpty()) {
        StartExport(JobsForOptions(items, *options), *options, false);
    }
}

void Exporter::ExportItemsTo(ExportJobs jobs, const ImageWriteOptions& options)
{
    StartExport(std::move(jobs), options, false);
}

void Exporter::StartExport(ExportJobs jobs, const ImageWriteOptions& options, bool saving)
{
    if (IsExporting())
        return;

    m_unwrittenForLackOfSpace.clear();
    m_run = std::make_unique<Run>();
    m_run->jobs = std::move(jobs);
    m_run->options = options;
    m_run->failed = m_run->jobs.empty() && CurrentHostKind() == HostKind::PlugIn;
    m_run->clock.start();
    connect(&m_services.cache, &MediaCache::outOfMemory, &m_run->connections,
            [this] { m_run->outOfMemory = m_run->memoryRanOut = true; });

    CreateProgressDelegate(saving);
    m_services.usage.writeReport();
    Advance();
}

void Exporter::CreateProgressDelegate(bool saving)
{
    const auto cancel = [this] { OnCancelExport(); };
    if (saving && CurrentHostKind() == HostKind::PlugIn) {
        m_run->delegate = CurrentHostAdapter()->FinalRenderDelegate();
        connect(CurrentHostAdapter(), &IHostAdapter::cancelled, &m_run->connections, cancel);
        return;
    }

    // A render thread may be the last to let go of it.
    auto* progress = new ExportToDiskProgressAbort(static_cast<int>(m_run->jobs.size()));
    m_run->delegate.reset(progress, [](QObject* object) { object->deleteLater(); });
    m_run->diskProgress = progress;
    connect(progress, &ExportToDiskProgressAbort::cancelled, &m_run->connections, cancel);
    if (!m_run->jobs.empty()) {
        m_ui->ShowProgress(*progress, saving);
        progress->SetCurrentImage(0, m_run->jobs.front().target);
    }
}

void Exporter::OnCancelExport()
{
    if (!m_run)
        return;
    m_run->delegate->Abort();
    Advance();
}

void Exporter::Advance()
{
    Run& run = *m_run;
    if (run.delegate->IsAborted()) {
        run.aheadDelegate->Abort();
        m_services.cache.CancelRequests(this);
        run.nextJob = run.jobs.size();
        run.rendering = run.rendered = nullptr;
        if (const auto rows = std::exchange(run.renderingRows, nullptr))
            rows->End(nullptr);
        if (run.writeEndedEarly)
            return std::exchange(run.writeEndedEarly, nullptr)();
    }

    if (run.rendered && !run.writing)
        StartWriting();
    while (!run.rendering && !run.rendered && run.nextJob < run.jobs.size())
        RequestNextRender();
    if (run.rendering && run.renderingRows && !run.writing)
        StartWritingWhileRendering();
    if (!run.rendering && !run.rendered && !run.writing) {
        TakeBackUnusedRawFileCopies();
        EndExport();
    }
}

void Exporter::NoteRawFileCopy(const ExportJob& job, const RawFileCopy& copy, const std::optional<RawFileCopy>& sidecar)
{
    Run& run = *m_run;
    Run::RawCopy& noted = run.rawCopies[RawFileCopyKey(job)];
    // A copy that this export made stands, with its first rendering, and is told of once.
    const bool first = !noted.rendered;
    std::promise<RawFileCopy> made;
    made.set_value(copy);
    noted = {made.get_future().share(), true};
    const auto reportFailure = [&](const QString& error) {
        run.failed = true;
        m_ui->ReportFailure(tr("Cannot copy %1 beside %2: %3.")
                                .arg(QDir::toNativeSeparators(job.item->Path()),
                                     QDir::toNativeSeparators(QFileInfo(job.target).path()), error));
    };
    // Beside a rendering written where the exporter keeps every file, the raw file sits under a name of its own.
    if (copy.path.isEmpty() && !run.options.replaceExisting)
        reportFailure(copy.error);
    else if (first && copy.made)
        m_ui->ReportWritten(copy.path);
    if (!sidecar)
        return;
    if (sidecar->made)
        m_ui->ReportWritten(sidecar->path);
    else if (!sidecar->error.isEmpty())
        reportFailure(sidecar->error);
}

void Exporter::TakeBackUnusedRawFileCopies()
{
    // A raw file's copy stays while any rendering of it stands; one that no rendering was written for goes.
    for (auto& [key, raw] : std::exchange(m_run->rawCopies, {})) {
        if (raw.copy.valid() && !raw.rendered)
            RemoveRawFileCopy(raw.copy.get());
    }
}

void Exporter::RequestNextRender()
{
    Run& run = *m_run;
    const ExportJob& job = run.jobs[run.nextJob++];
    if (job.look)
        job.item->SetRenderParams(*job.look, true);

    m_ui->ReportStarting(job.target);
    const QSize size = job.item->GetPixelSize();
    if (IsUnusable(*job.item)) {
        run.failed = true;
        const QString reason = SourceFailureMessage(*job.item);
        LogMessage(reason);
        run.skipped << reason;
        m_ui->ReportSkipped(job.target, reason);
        return;
    }

    MediaCacheJob request = RenderRequestFor(job, size, run.options);
    request.keepSource = run.nextJob < run.jobs.size() && run.jobs[run.nextJob].item == job.item;
    // The link to the image editor takes the whole picture; a file is written as the rows come.
    run.renderingRows =
        FileTypeOfPath(job.target) == FileType::HostImage ? nullptr : std::make_shared<RowsInProgress>();
    request.rows = run.renderingRows;
    run.rendering = &job;
    m_services.cache.AddRequest(job.item, request, this, {}, run.delegate);
    if (KeepsRawSource(job.item->Path(), run.options) && !run.rawCopies.contains(RawFileCopyKey(job))) {
        if (auto copy = BeginRawFileCopy(job, request.size, run.options); copy.valid())
            run.rawCopies[RawFileCopyKey(job)].copy = std::move(copy);
    }
    ReadNextSourceAhead();
}

void Exporter::ReadNextSourceAhead()
{
    // The decoder of many a file runs on one core, and the look on all of them: while one job renders, the next job's
    // file is read beside it. One at a time, so an export holds at most one source more than it renders.
    Run& run = *m_run;
    if (run.readingAhead || !run.rendering || run.nextJob >= run.jobs.size() || run.readAhead > run.nextJob ||
        run.aheadDelegate->IsAborted())
        return;
    const ExportJob& next = run.jobs[run.nextJob];
    run.readAhead = run.nextJob + 1;
    if (next.item == run.rendering->item || IsUnusable(*next.item))
        return; // The same file is kept from one render to the next, and an unusable one is not read.

    // The source depends on the look's crop, so the look is set now rather than when the job's render starts.
    if (next.look)
        next.item->SetRenderParams(*next.look, true);
    const MediaCacheJob request = RenderRequestFor(next, next.item->GetPixelSize(), run.options);
    run.readingAhead = true;
    if (run.reader.joinable())
        run.reader.join(); // It has reported back, so it is done.
    run.reader = std::jthread([this, &run, item = next.item, request, delegate = run.aheadDelegate] {
        m_services.cache.ReadExportSourceAhead(item, request, delegate);
        // Heard only while this export runs: it waits for the read before it ends.
        QMetaObject::invokeMethod(
            &run.connections,
            [this] {
                m_run->readingAhead = false;
                ReadNextSourceAhead();
            },
            Qt::QueuedConnection);
    });
}

void Exporter::OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& /*tag*/)
{
    if (!m_run || !m_run->rendering)
        return;

    Run& run = *m_run;
    const ExportJob* job = std::exchange(run.rendering, nullptr);
    const std::shared_ptr<RowsInProgress> rows = std::exchange(run.renderingRows, nullptr);
    if (run.writing == job) {
        // Its file has been written from the rows as they came: it now learns how the render ended.
        run.writingRendered = image != nullptr;
        run.writingOutOfMemory = std::exchange(run.memoryRanOut, false);
        if (image)
            run.writingFacts = {{image->Width(), image->Height()}, image->bytesPerChannel};
    } else {
        run.rendered = job;
        run.renderedImage = image;
        run.renderedOutOfMemory = std::exchange(run.memoryRanOut, false);
    }
    if (rows)
        rows->End(image);
    run.delegate->SetProgress(1);
    if (run.diskProgress && run.nextJob < run.jobs.size())
        run.diskProgress->SetCurrentImage(++run.renderedCount, job->target);
    if (run.writeEndedEarly)
        return std::exchange(run.writeEndedEarly, nullptr)();
    Advance();
}

void Exporter::StartWriting()
{
    Run& run = *m_run;
    run.writing = std::exchange(run.rendered, nullptr);
    run.writingRendered = run.renderedImage != nullptr;
    run.writingOutOfMemory = run.renderedOutOfMemory;
    if (const auto& image = run.renderedImage)
        run.writingFacts = {{image->Width(), image->Height()}, image->bytesPerChannel};
    BeginWrite(std::move(run.renderedImage), nullptr);
}

void Exporter::StartWritingWhileRendering()
{
    // What the render gives is known when it ends, which the write waits for before its file takes its name.
    Run& run = *m_run;
    run.writing = run.rendering;
    run.writingRendered = false;
    run.writingOutOfMemory = false;
    run.writingFacts = {};
    BeginWrite(nullptr, run.renderingRows);
}

void Exporter::BeginWrite(std::shared_ptr<OVImageBuffer> image, std::shared_ptr<RowsInProgress> rows)
{
    Run& run = *m_run;
    // A raw file's copy is looked for once its rendering is begun: one begun with an earlier rendering of it, or made
    // once the rendering stands.
    std::optional<std::shared_future<RawFileCopy>> rawCopy;
    if (KeepsRawSource(run.writing->item->Path(), run.options)) {
        const auto begun = run.rawCopies.find(RawFileCopyKey(*run.writing));
        rawCopy = begun == run.rawCopies.end() ? std::shared_future<RawFileCopy>() : begun->second.copy;
    }
    // The options as they are now: the next job's request may change them while this one is written.
    auto write = [this, &run, image = std::move(image), rows = std::move(rows), rawCopy = std::move(rawCopy),
                  options = run.options]() mutable {
        const ExportJob& job = *run.writing;
        WrittenRendering written =
            WriteRendering(image.get(), rows.get(), job, options, *run.delegate, m_services.usage);
        std::optional<RawFileCopy> copied;
        std::optional<RawFileCopy> sidecar;
        if (rawCopy && written.result.Succeeded()) {
            OVResult::Catching([&] {
                copied =
                    rawCopy->valid() ? rawCopy->get() : CopyRawFileBeside(job.item->Path(), written.target, options);
                if (!copied->path.isEmpty())
                    sidecar = CopySidecarBeside(job.item->Path(), copied->path, options);
            });
        }
        MarkHandOver(&run);
        QMetaObject::invokeMethod(
            this, [this, written, copied, sidecar] { OnWriteDone(written.result, written.target, copied, sidecar); },
            Qt::QueuedConnection);
    };
    // The link to the image editor belongs to this thread.
    if (FileTypeOfPath(run.writing->target) == FileType::HostImage)
        QTimer::singleShot(0, this, std::move(write));
    else
        run.writer = std::jthread(std::move(write));
}

void Exporter::OnWriteDone(WriteImageResult result, const QString& target, const std::optional<RawFileCopy>& rawCopy,
                           const std::optional<RawFileCopy>& sidecarCopy)
{
    // The job counts as being written until the end of this function, so nothing that arrives while a message is open
    // can end the export.
    Run& run = *m_run;
    MarkTakeOver(&run);
    const ExportJob& job = *run.writing;
    // A write that failed before its render ended is told of after the render, as a write after it would be.
    if (run.rendering == &job) {
        run.writeEndedEarly = [this, result, target, rawCopy, sidecarCopy] {
            OnWriteDone(result, target, rawCopy, sidecarCopy);
        };
        return;
    }

    if (!m_services.library.GetItemByRowId(job.item->RowId())) {
        run.failed = true;
        m_ui->ReportFailure(tr("Cannot export %1.\n\n Please make sure that the file is valid").arg(job.target));
    } else if (result.Succeeded()) {
        run.writingFacts.timeTaken = std::chrono::milliseconds(run.clock.restart());
        if (m_services.usage.IsRecording())
            RecordFinalRender(m_services.usage, job, run.writingFacts);
        if (CurrentHostKind() != HostKind::PlugIn && !job.look)
            job.item->SetValue(Key::UnsavedChanges, false);
        run.written.insert(&job);
        m_ui->ReportWritten(target);
        if (job.item->EndsEarly())
            m_ui->ReportWarning(EndsEarlyMessage(*job.item, target));
        if (!job.editsUnread.isEmpty()) {
            run.failed = true;
            m_ui->ReportWarning(tr("%1 %2 has been written without the edits that it holds.")
                                    .arg(job.editsUnread, QDir::toNativeSeparators(target)));
        }
        if (rawCopy)
            NoteRawFileCopy(job, *rawCopy, sidecarCopy);
    } else if (!run.delegate->IsAborted()) {
        run.failed = true;
        run.lackedSpace = run.lackedSpace || result.failInfo == WriteFailInfo::DiskFull;
        // Only a render that gave an image can fail for the target's sake.
        if (!run.writingRendered)
            m_ui->ReportFailure(RenderFailureMessage(job, run.writingOutOfMemory));
        else if (IsNameTooLong(job.target))
            m_ui->ReportFailure(NameTooLongMessage(job.target));
        else if (IsTooLargeForTarget(run.writingFacts.size, job.target))
            m_ui->ReportFailure(TooLargeMessage(run.writingFacts.size, job.target));
        else if (result.failInfo == WriteFailInfo::DiskFull)
            m_ui->ReportFailure(DiskFullMessage(job.target));
        else
            m_ui->ReportFailure(FailureMessage(result.failReason, job.target));
    }
    m_services.usage.writeReport();

    run.writing = nullptr;
    Advance();
}

void Exporter::EndExport()
{
    // A source read ahead for a job that did not use it is of no further use.
    m_services.cache.CancelRequests(this);
    m_run->aheadDelegate->Abort();
    if (m_run->reader.joinable())
        m_run->reader.join();
    m_services.cache.DropKeptExportSources();
    const std::unique_ptr<Run> run = std::move(m_run);
    OVResult result = OVResult::Success;
    if (run->failed)
        result = run->outOfMemory ? OVResult::OutOfMemory : OVResult::Failure;
    else if (run->delegate->IsAborted())
        result = OVResult::Aborted;
    if (run->lackedSpace) {
        for (const ExportJob& job : run->jobs) {
            if (!run->written.contains(&job) && !m_unwrittenForLackOfSpace.contains(job.item))
                m_unwrittenForLackOfSpace.append(job.item);
        }
    }

    if (run->diskProgress)
        emit run->diskProgress->finished();
    else
        CurrentHostAdapter()->onFinishedRendering(0, result.code);
    if (run->written.empty() && !run->skipped.isEmpty() && !run->delegate->IsAborted())
        m_ui->ReportNothingWritten(run->skipped);
    QTimer::singleShot(0, this, [this, result] { emit FinishedRendering(result); });
}
