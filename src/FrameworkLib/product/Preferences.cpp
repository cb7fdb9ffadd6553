#include "FrameworkLib/product/Preferences.h"

#include "FrameworkLib/product/Product.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <mutex>

namespace {

constexpr int kLockWait = 200; ///< Milliseconds; another instance writes its settings in less.

/// Takes `lock`, waiting `wait` milliseconds at most. A writer killed while it made a lock leaves one that names
/// nobody, which Qt takes for a live one until it is old; every live writer has named itself long before the wait is
/// over.
bool TakeLock(QLockFile& lock, int wait)
{
    if (lock.tryLock(wait))
        return true;
    qint64 pid = 0;
    QString host, application;
    return lock.error() == QLockFile::LockFailedError && !lock.getLockInfo(&pid, &host, &application) &&
           lock.removeStaleLockFile() && lock.tryLock(0);
}

/// The settings file is replaced through a temporary file "<name>.XXXXXX" beside it, which a kill leaves behind where
/// the file system has no unnamed files. No write is under way while the settings' own lock is held. Qt marks the
/// removal of a dead writer's lock with a lock of its own, "<name>.lock.rmlock", which a kill can leave too; removing
/// that one in turn makes "<name>.lock.rmlock.rmlock", and so on.
void RemoveInterruptedSettingsWrites(const QString& path)
{
    // A removal lock that names nobody would keep Qt from ever taking the lock it guards: the deepest goes first.
    const QFileInfo file(path);
    const QRegularExpression removalLock('^' + QRegularExpression::escape(file.fileName()) + "\\.lock(\\.rmlock)+$");
    QStringList removals;
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (removalLock.match(name).hasMatch())
            removals << file.dir().filePath(name);
    }
    std::sort(removals.begin(), removals.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& removalPath : removals) {
        if (QLockFile removal(removalPath); TakeLock(removal, 0))
            removal.unlock();
    }
    QLockFile lock(path + ".lock");
    if (!TakeLock(lock, kLockWait))
        return;
    const QRegularExpression temporary('^' + QRegularExpression::escape(file.fileName()) + "\\.[A-Za-z0-9]{6}$");
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (temporary.match(name).hasMatch())
            file.dir().remove(name);
    }
}

// The store keeps Qt's own INI text, but writes it here: Qt's writer takes a short last write for a whole one, so that
// a full disk would leave a cut file in place of the old. Qt makes and parses the text, through a second store.

bool ReadSettingsText(QIODevice& device, QSettings::SettingsMap& values)
{
    // The same file under another name, so that the second store does not wait for the lock that this one holds.
    const QSettings text(QString("/proc/self/fd/%1").arg(static_cast<QFile&>(device).handle()), QSettings::IniFormat);
    for (const QString& key : text.allKeys())
        values.insert(key, text.value(key));
    return text.status() == QSettings::NoError;
}

bool WriteSettingsText(QIODevice& device, const QSettings::SettingsMap& values)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString path = folder.filePath("settings.conf");
    {
        QSettings text(path, QSettings::IniFormat);
        for (auto value = values.begin(); value != values.end(); ++value)
            text.setValue(value.key(), value.value());
        text.sync();
        if (text.status() != QSettings::NoError)
            return false;
    }
    QFile made(path);
    if (!made.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = made.readAll();
    // A false answer keeps the old file: the new one is not put in its place.
    return device.write(bytes) == bytes.size() && static_cast<QFileDevice&>(device).flush();
}

QSettings::Format SettingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat("conf", ReadSettingsText, WriteSettingsText);
    return format;
}

} // namespace

QSettings OpenPreferences()
{
    static std::once_flag swept;
    std::call_once(swept, [] {
        RemoveInterruptedSettingsWrites(
            QSettings(SettingsFormat(), QSettings::UserScope, CompanyName(), ApplicationName()).fileName());
    });
    return QSettings(SettingsFormat(), QSettings::UserScope, CompanyName(), ApplicationName());
}

bool ReadSwitch(const QVariant& stored, bool fallback)
{
    if (!stored.isValid())
        return fallback;
    bool isNumber = false;
    const int number = stored.toInt(&isNumber);
    return isNumber ? number > 0 : stored.toBool();
}
