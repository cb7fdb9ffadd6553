#include "FrameworkLib/scan/ScannerWorker.h"

#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/scan/ScannerBase.h"
#include "FrameworkLib/scan/SupportedNames.h"

#include <QDir>
#include <QElapsedTimer>

#include <atomic>

namespace {

/// A folder's files are handed out in parts of at most this many.
constexpr int kMostFilesPerPart = 30000;

/// Milliseconds that all workers of the process have worked, for the log.
std::atomic<qint32> totalMilliseconds = 0;

} // namespace

qint32 ScannerWorker::TotalMilliseconds()
{
    return totalMilliseconds;
}

void ScannerWorker::Assign(const QString& folder, const QStringList& files, const QVariant& tag)
{
    m_folder = folder;
    m_files = files;
    m_tag = tag;
}

void ScannerWorker::process()
{
    QElapsedTimer timer;
    timer.start();

    if (const QDir folder(m_folder); !m_folder.isEmpty() && folder.exists()) {
        for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
            m_owner.QueueFolder(folder.absoluteFilePath(name), m_tag);

        // In parts of near-equal size, so that the workers share a large folder evenly.
        QStringList files;
        for (const QString& name : SupportedFileNames(folder, QDir::Unsorted))
            files << folder.absoluteFilePath(name);
        const int count = files.size();
        const int parts = (count + kMostFilesPerPart - 1) / kMostFilesPerPart;
        for (int part = 0, first = 0; part < parts; ++part) {
            const int size = count / parts + (part < count % parts ? 1 : 0);
            m_owner.QueueFiles(files.mid(first, size), m_tag);
            first += size;
        }
    }
    for (const QString& path : std::as_const(m_files))
        m_owner.ProcessFile(path, m_tag);

    totalMilliseconds += static_cast<qint32>(timer.elapsed());
    emit workerDone();
}
