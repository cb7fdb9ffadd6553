#include "standalonelib/RunApplication.h"

#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/RuntimeFolderWarning.h"
#include "FrameworkLib/product/UnexpectedError.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/system/Alerts.h"
#include "ovlib/system/Logger.h"
#include "standalonelib/FileNameCodec.h"
#include "standalonelib/OffscreenFonts.h"
#include "standalonelib/StandaloneHostApplication.h"

#include <QFile>

#include <csignal>
#include <optional>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace {

constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty(kPlatformVariable);
}

/// A first look, before Qt has taken its own options out and chosen a platform.
bool AsksForNoWindow(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    return ParseCommandLine(arguments).IsWindowless();
}

/// The tables of the tone curves of sRGB and ProPhoto RGB, which every run converts through: the look's first
/// transform would make them on the GUI thread, a millisecond or more before the first pixel is read. They are made on
/// a thread of their own while the application starts, which is joined as the result goes. The thread keeps off the
/// processor that starts it: a new thread may wait there until the GUI thread blocks, and then hold it back.
std::jthread PrepareWorkingProfiles()
{
    std::jthread preparing([] {
        const ColorManager& colors = ColorManager::Instance();
        for (const ColorSpaceId space : {ColorSpaceId::SRGB, ColorSpaceId::ProPhotoRGB})
            colors.GetBuiltInProfile(space)->PrepareToneCurves();
    });
    cpu_set_t others;
    const int current = sched_getcpu();
    if (current >= 0 && sched_getaffinity(0, sizeof others, &others) == 0) {
        CPU_CLR(current, &others);
        if (CPU_COUNT(&others) > 0)
            pthread_setaffinity_np(preparing.native_handle(), sizeof others, &others);
    }
    return preparing;
}

} // namespace

int RunApplication(int& argc, char** argv, Wiring wiring)
{
    const std::jthread preparing = PrepareWorkingProfiles();
    KeepFileNamesAsBytes();
    Logger::Instance();
    RouteQtMessages();
    std::signal(SIGPIPE, SIG_IGN); // A reader of our output that has gone must not end a run in the middle of a file.

    const bool hasDisplay = HasDisplay();
    if (!hasDisplay || AsksForNoWindow(argc, argv)) {
        qputenv(kPlatformVariable, "offscreen");
        qunsetenv("QT_QPA_PLATFORMTHEME"); // A desktop's theme would ask for the display after all.
    }
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    // The application object goes before the alert: nothing of it may be left to show it.
    try {
        std::optional<QuietRuntimeFolderWarning> quiet(std::in_place);
        StandaloneHostApplication application(argc, argv, std::move(wiring));
        quiet.reset();
        RegisterImageBrowserFields(MetaDataFieldRegistry::Instance());
        const int code = application.Run(hasDisplay);
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            SwapInEmptyFontConfiguration();
        return code;
    } catch (...) {
        DisplayAlert(CompanyName(), UnexpectedErrorMessage(std::current_exception()));
        return kUnexpectedErrorExitCode;
    }
}
