/*
 * Starts the installer in one of two ways. With kCarryOutOption as its sole argument it runs
 * without a window and returns the result of CarryOutPlanFromStandardInput(); otherwise it fills
 * an InstallerSetup and shows the wizard.
 */
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/RuntimeFolderWarning.h"
#include "installer/RunningHosts.h"
#include "installer/ui/SetupController.h"
#include "ovlib/system/Logger.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include <cstring>
#include <optional>

int main(int argc, char** argv)
{
    // Tested before QApplication exists, so this mode needs no display.
    if (argc == 2 && std::strcmp(argv[1], kCarryOutOption) == 0) {
        const QCoreApplication application(argc, argv);
        return CarryOutPlanFromStandardInput();
    }

    RouteQtMessages();
    // Qt heeds this attribute only when it is set before the application object is made.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    std::optional<QuietRuntimeFolderWarning> quiet(std::in_place);
    const QApplication application(argc, argv);
    quiet.reset();
    QCoreApplication::setOrganizationName(CompanyName());

    InstallerSetup setup;
    QCommandLineParser parser;
    const QCommandLineOption prefix(
        "prefix", SetupController::tr("Install below this folder (default %1).").arg(setup.files.prefix), "folder",
        setup.files.prefix);
    parser.addOption(prefix);
    parser.addHelpOption();
    parser.process(application);

    // Made absolute against the current folder: "opt/" given in /home/u becomes "/home/u/opt".
    setup.files.prefix = QDir::cleanPath(QDir(parser.value(prefix)).absolutePath());
    setup.files.payloadRoot = PlugInFilesModel::OwnPayloadRoot();
    setup.installerProgram = QCoreApplication::applicationFilePath();
    // The function itself is handed over, not its result, so that it can be asked repeatedly.
    setup.runningPrograms = RunningProgramNames;

    SetupController wizard(setup);
    wizard.show();
    return QApplication::exec();
}
