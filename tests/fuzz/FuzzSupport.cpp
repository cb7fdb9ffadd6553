/*
 * Builds the private surroundings of a fuzz run and the helpers that place input files in it.
 * LLVMFuzzerInitialize runs the shared set-up before the target's own, since ScratchPath, and so
 * most written inputs, depend on the folder name kept in g_scratch.
 */
#include "fuzz/FuzzSupport.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "look/filter/VelumineFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstdlib>
#include <memory>

namespace {

QString g_scratch;

} // namespace

void SetUpFuzzProcess()
{
    QByteArray folder = QDir::tempPath().toUtf8() + "/velumine-fuzz-XXXXXX";
    // Replaces the six X's in place, so `folder` holds the real name only from here on.
    if (!mkdtemp(folder.data()))
        std::abort();
    g_scratch = QString::fromUtf8(folder);
    for (const char* sub : {"home", "data", "runtime", "config", "scratch"})
        QDir().mkpath(g_scratch + '/' + sub);
    qputenv("HOME", folder + "/home");
    qputenv("XDG_DATA_HOME", folder + "/data");
    qputenv("XDG_CONFIG_HOME", folder + "/config");
    qputenv("XDG_RUNTIME_DIR", folder + "/runtime");
    QFile::setPermissions(g_scratch + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Qt would otherwise say so on every input that it cannot decode.
    qputenv("QT_LOGGING_RULES", "*=false");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    // QCoreApplication keeps references to these, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale("en_US"));

    static const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    // Registered last, so it runs before g_scratch is destroyed, and after the exit handlers that
    // a target registers later.
    std::atexit([] { QDir(g_scratch).removeRecursively(); });
}

QString ScratchPath(const QString& relativePath)
{
    return g_scratch + "/scratch/" + relativePath;
}

QString WriteInput(const QString& path, const std::uint8_t* data, std::size_t size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    return path;
}

// A target that defines its own SetUpFuzzTarget replaces this weak one at link time.
__attribute__((weak)) void SetUpFuzzTarget() {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzProcess();
    SetUpFuzzTarget();
    return 0;
}
