#include "FrameworkLib/scan/ScannerBase.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/product/FileTypes.h"
#include "ovlib/system/HandOver.h"

#include <QDir>

namespace {

constexpr int kFilesPerTask = 30000;

} // namespace

void ScannerBase::Start(const QString& folder, const QVariant& tag)
{
    m_tag = tag;
    ScannerBase::QueueFolder(folder, tag);
}

void ScannerBase::QueueFolder(const QString& path, const QVariant& tag)
{
    Queue([=, this] { ListFolder(path, tag); });
}

void ScannerBase::Queue(std::function<void()> work)
{
    ++m_unfinished;
    StartHandedOver<struct ScanWork>(m_workers, [this, work = std::move(work)] {
        work();
        if (--m_unfinished == 0)
            emit Done(m_tag);
        MarkHandOver(this); // For WaitUntilDone.
    });
}

void ScannerBase::ListFolder(const QString& path, const QVariant& tag)
{
    const QDir folder(path);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted))
        QueueFolder(folder.absoluteFilePath(name), tag);

    const QStringList files = folder.entryList(WildcardPatterns(), QDir::Files, QDir::Unsorted);
    for (int first = 0; first < files.size(); first += kFilesPerTask) {
        Queue([=, this, root = folder.absolutePath()] {
            for (const QString& name : files.mid(first, kFilesPerTask))
                ProcessFile(root + '/' + name, tag);
        });
    }
}

void ScannerImport::QueueFolder(const QString& path, const QVariant& tag)
{
    const auto parent = std::dynamic_pointer_cast<FolderMediaItem>(tag.value<MediaItemPtr>());
    const MediaItemPtr folder = DBManager::Instance()->GetFolderItem(path);
    if (parent && folder)
        parent->AddChild(folder);
    ScannerBase::QueueFolder(path, QVariant::fromValue(folder));
}
