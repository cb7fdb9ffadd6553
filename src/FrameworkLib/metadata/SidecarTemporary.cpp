#include "FrameworkLib/metadata/SidecarTemporary.h"

#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kWaits = 5;
constexpr int kAttempts = 6;
constexpr unsigned long kPauseMilliseconds = 500;

bool SetError(QString* error, const QString& what, int code)
{
    if (error)
        *error = what + ": " + qt_error_string(code);
    return false;
}

bool SameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

std::unique_ptr<SidecarTemporary> SidecarTemporary::Take(const QString& sidecar, QString* error)
{
    std::unique_ptr<SidecarTemporary> taken(new SidecarTemporary);
    const QFileInfo info(sidecar);
    taken->m_sidecarName = QFile::encodeName(info.fileName());
    taken->m_name = taken->m_sidecarName + ".tmp";
    taken->m_folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (taken->m_folder < 0) {
        SetError(error, QStringLiteral("Cannot open the folder"), errno);
        return nullptr;
    }
    const int folder = taken->m_folder;
    const char* const name = taken->m_name.constData();

    // Another writer's file, or one that a killed write left.
    struct stat named {};
    for (int wait = 0; wait < kWaits && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0; ++wait)
        QThread::msleep(kPauseMilliseconds);

    int code = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kPauseMilliseconds);
        const int file = ::openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (file < 0) {
            code = errno;
            // Whatever else has the name, a link above all, is not ours to follow or to keep.
            if ((code == ELOOP || code == ENXIO) && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISDIR(named.st_mode))
                ::unlinkat(folder, name, 0);
            continue;
        }
        struct stat opened {};
        // The writer that holds it keeps it locked. One that has just put it in place has taken the name away.
        if (::flock(file, LOCK_EX | LOCK_NB) != 0 || ::fstat(file, &opened) != 0 ||
            ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(opened, named)) {
            code = EWOULDBLOCK;
            ::close(file);
            continue;
        }
        if (!S_ISREG(opened.st_mode)) {
            code = EINVAL;
            ::close(file);
            ::unlinkat(folder, name, 0);
            continue;
        }
        if (::ftruncate(file, 0) != 0) {
            code = errno;
            ::close(file);
            break;
        }
        taken->m_file = file;
        return taken;
    }
    SetError(error, QStringLiteral("Cannot have the file %1").arg(QFile::decodeName(taken->m_name)), code);
    return nullptr;
}

SidecarTemporary::~SidecarTemporary()
{
    if (m_file >= 0) {
        struct stat opened {};
        struct stat named {};
        if (!m_replaced && ::fstat(m_file, &opened) == 0 &&
            ::fstatat(m_folder, m_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(opened, named))
            ::unlinkat(m_folder, m_name.constData(), 0);
        ::close(m_file);
    }
    if (m_folder >= 0)
        ::close(m_folder);
}

QString SidecarTemporary::SetOldSidecarAside()
{
    for (int number = 1; number < 100; ++number) {
        const QByteArray kept = m_sidecarName + ".unreadable" + (number > 1 ? '-' + QByteArray::number(number) : "");
        if (::renameat2(m_folder, m_sidecarName.constData(), m_folder, kept.constData(), RENAME_NOREPLACE) == 0)
            return QFile::decodeName(kept);
        if (errno != EEXIST)
            break;
    }
    return {};
}

void SidecarTemporary::PutBack(const QString& keptName)
{
    ::renameat2(m_folder, QFile::encodeName(keptName).constData(), m_folder, m_sidecarName.constData(),
                RENAME_NOREPLACE);
}

bool SidecarTemporary::Replace(const QByteArray& content, QString* error)
{
    for (qsizetype done = 0; done < content.size();) {
        const ssize_t written = ::write(m_file, content.constData() + done, static_cast<size_t>(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return SetError(error, QStringLiteral("Cannot write the file"), written == 0 ? EIO : errno);
        done += written;
    }

    // A sidecar that its owner shares keeps its permissions; a link in its place is not the sidecar.
    struct stat old {};
    if (::fstatat(m_folder, m_sidecarName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(m_file, old.st_mode & 07777) != 0)
        return SetError(error, QStringLiteral("Cannot give the file its permissions"), errno);
    // On the disk before it takes the old one's place, so that a power cut leaves one of the two whole.
    if (::fsync(m_file) != 0)
        return SetError(error, QStringLiteral("Cannot write the file"), errno);
    if (::renameat(m_folder, m_name.constData(), m_folder, m_sidecarName.constData()) != 0)
        return SetError(error, QStringLiteral("Cannot put the file in place"), errno);
    m_replaced = true;
    ::fsync(m_folder);
    return true;
}
