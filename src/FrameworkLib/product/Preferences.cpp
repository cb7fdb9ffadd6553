#include "FrameworkLib/product/Preferences.h"

#include "FrameworkLib/product/Product.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>

#include <mutex>

namespace {

constexpr int kLockWait = 200; ///< Milliseconds; another instance writes its settings in less.

/// The settings file is replaced through a temporary file "<name>.XXXXXX" beside it, which a kill leaves behind where
/// the file system has no unnamed files. No write is under way while the settings' own lock is held.
void RemoveInterruptedSettingsWrites(const QString& path)
{
    QLockFile lock(path + ".lock");
    if (!lock.tryLock(kLockWait))
        return;
    const QFileInfo file(path);
    const QRegularExpression temporary('^' + QRegularExpression::escape(file.fileName()) + "\\.[A-Za-z0-9]{6}$");
    for (const QString& name : file.dir().entryList(QDir::Files | QDir::Hidden)) {
        if (temporary.match(name).hasMatch())
            file.dir().remove(name);
    }
}

} // namespace

QSettings OpenPreferences()
{
    static std::once_flag swept;
    std::call_once(swept,
                   [] { RemoveInterruptedSettingsWrites(QSettings(CompanyName(), ApplicationName()).fileName()); });
    return QSettings(CompanyName(), ApplicationName());
}

bool ReadSwitch(const QVariant& stored, bool fallback)
{
    if (!stored.isValid())
        return fallback;
    bool isNumber = false;
    const int number = stored.toInt(&isNumber);
    return isNumber ? number > 0 : stored.toBool();
}
