#include "standalonelib/RunApplication.h"

#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/RuntimeFolderWarning.h"
#include "FrameworkLib/product/UnexpectedError.h"
#include "ovlib/system/Alerts.h"
#include "ovlib/system/Logger.h"
#include "standalonelib/FileNameCodec.h"
#include "standalonelib/OffscreenFonts.h"
#include "standalonelib/StandaloneHostApplication.h"

#include <QFile>

#include <csignal>
#include <optional>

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

} // namespace

int RunApplication(int& argc, char** argv, Wiring wiring)
{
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
