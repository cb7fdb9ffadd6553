#include "installer/InstallPlanner.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDirIterator>

#include <algorithm>

namespace {

const QString kVersionFile = "version";
const QString kDesktopId = "com.orvella.velumine7";
const QString kPresetHelperDesktopId = "com.orvella.velumine7.presethelper";
const QString kPresetHelperProgram = "velumine-presets";

QString VersionIn(const QString& folder)
{
    return QString::fromUtf8(ReadWholeFile(folder + '/' + kVersionFile).value_or(QByteArray())).trimmed();
}

bool IsOkToInstallByModificationTime(const QFileInfo& source, const QFileInfo& installed)
{
    return !installed.exists() || (installed.isDir() && QDir(installed.filePath()).isEmpty()) ||
           source.lastModified() >= installed.lastModified();
}

/// A value of a desktop entry, on one line.
QString DesktopValue(QString text)
{
    return text.replace('\\', R"(\\)").replace('\n', R"(\n)");
}

/// The program as the first argument of an entry's command, quoted and escaped.
QString DesktopProgram(const QString& program)
{
    QString argument = program;
    for (const QChar special : QStringLiteral("\\\"`$"))
        argument.replace(special, '\\' + QString(special));
    return DesktopValue('"' + argument.replace('%', "%%") + '"');
}

QByteArray DesktopEntry(const QString& program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=Give photographs the look of film\n"
                          "TryExec=%2\n"
                          "Exec=%3 %F\n"
                          "Icon=%4\n"
                          "Categories=Graphics;Photography;\n"
                          "MimeType=image/jpeg;image/tiff;image/png;image/x-dcraw;image/x-adobe-dng;\n")
        .arg(ProductNameAndVersion(), DesktopValue(program), DesktopProgram(program), kDesktopId)
        .toUtf8();
}

/// The desktop's entry for the preset helper, which opens the folder of the user's own presets.
QByteArray PresetHelperEntry(const QString& program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1 Presets\n"
                          "Comment=Open the folder of your own presets and textures\n"
                          "TryExec=%2\n"
                          "Exec=%3\n"
                          "Icon=%4\n"
                          "Categories=Graphics;Photography;\n")
        .arg(ProductNameAndVersion(), DesktopValue(program), DesktopProgram(program), kDesktopId)
        .toUtf8();
}

/// What the planner leaves out because it is in place already, or includes anyway.
enum class Scope { Needed, Everything };

class Planner {
public:
    Planner(const PlugInFilesModel& files, Scope scope) : m_files(files), m_scope(scope) { plan.prefix = files.prefix; }

    void installAnalytics()
    {
        const QString idFile = m_files.companyAppSupportPath() + "/DuzezoRuzorura.guid";
        if (m_scope == Scope::Everything || !QFileInfo::exists(idFile))
            plan.items.push_back({{}, idFile, NewIdText().toUtf8() + '\n'});
    }

    void installTranslations()
    {
        for (const QFileInfo& source : m_files.Payload("Translations")) {
            if (m_scope == Scope::Everything ||
                IsOkToInstallByModificationTime(source, m_files.productAppSupportPath() + '/' + source.fileName()))
                Add(source, m_files.productAppSupportPath());
        }
    }

    void installSettings()
    {
        for (const QFileInfo& source : m_files.Payload("Settings"))
            Add(source, m_files.productAppSupportPath());
    }

    /// Each bundle goes to the company folder unless an installed one is of a later version, and is introduced to
    /// the desktop.
    void installPresetHelper()
    {
        for (const QFileInfo& source : m_files.Payload("PresetHelper")) {
            const QString installed = m_files.companyAppSupportPath() + '/' + source.fileName();
            if (m_scope == Scope::Everything || !QFileInfo::exists(installed) ||
                IsVersionOkToInstall(VersionIn(source.filePath()), VersionIn(installed)))
                Add(source, m_files.companyAppSupportPath());
            plan.items.push_back({{},
                                  m_files.supportPath() + "/applications/" + kPresetHelperDesktopId + ".desktop",
                                  PresetHelperEntry(installed + '/' + kPresetHelperProgram)});
        }
    }

    void installStandAloneApps()
    {
        const QString payload = m_files.payloadRoot + "/Standalone";
        if (m_scope == Scope::Needed && QFileInfo::exists(m_files.programPath()) &&
            !IsVersionOkToInstall(VersionIn(payload), VersionIn(m_files.productAppSupportPath())))
            return;

        // Named one by one, so that a payload without them fails the installation.
        Add(payload + "/velumine", m_files.standAloneAppsInstallPath());
        Add(payload + '/' + kVersionFile, m_files.productAppSupportPath());
        Add(payload + '/' + kDesktopId + ".svg", m_files.supportPath() + "/icons/hicolor/scalable/apps");
        plan.items.push_back({{},
                              m_files.supportPath() + "/applications/" + kDesktopId + ".desktop",
                              DesktopEntry(m_files.programPath())});
    }

    void installPlugIns(const QString& hostFolder)
    {
        m_host = int(plan.plugInFolders.size());
        plan.plugInFolders << hostFolder;
        const QFileInfoList filter = m_files.Payload("PlugIn");
        const QFileInfoList automation = m_files.Payload("LayerRunner");
        for (const QFileInfo& source : filter)
            Add(source, hostFolder + '/' + ProductSubpath());
        for (const QFileInfo& source : automation)
            Add(source, hostFolder + '/' + CompanyName());
        if (m_scope == Scope::Needed)
            unInstallForHost(hostFolder, filter + automation);
    }

    InstallPlan plan;

private:
    void Add(const QFileInfo& source, const QString& folder)
    {
        const QString destination = QDir::cleanPath(folder + '/' + source.fileName());
        if (!IsDestination(destination))
            plan.items.push_back({QDir::cleanPath(source.absoluteFilePath()), destination, {}, m_host});
        plan.obsolete.removeAll(destination);
    }

    bool IsDestination(const QString& path) const
    {
        return std::ranges::count(plan.items, path, &InstallPlan::Item::destination) > 0;
    }

    /// The host would load copies of our plug-ins wherever they lie below its folder.
    void unInstallForHost(const QString& hostFolder, const QFileInfoList& plugIns)
    {
        const QString payload = QFileInfo(m_files.payloadRoot).canonicalFilePath() + '/';
        QDirIterator entries(hostFolder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = QDir::cleanPath(entries.next());
            if (std::ranges::count(plugIns, entries.fileName(), &QFileInfo::fileName) == 0)
                continue;
            qInfo("found %s at %s", qPrintable(entries.fileName()), qPrintable(path));
            if (!IsDestination(path) && !entries.fileInfo().canonicalFilePath().startsWith(payload))
                plan.obsolete << path;
        }
    }

    const PlugInFilesModel& m_files;
    const Scope m_scope;
    int m_host = InstallPlan::kEveryHost; ///< Whose items are added now.
};

InstallPlan Plan(const PlugInFilesModel& files, const std::vector<HostModel>& hosts, Scope scope)
{
    Planner planner(files, scope);
    planner.installAnalytics();
    planner.installTranslations();
    planner.installSettings();
    planner.installPresetHelper();
    planner.installStandAloneApps();
    for (const HostModel& host : hosts) {
        if (host.hostIsSelected && host.plugInPath.startsWith('/'))
            planner.installPlugIns(QDir::cleanPath(host.plugInPath));
    }
    return planner.plan;
}

} // namespace

InstallPlan PlanInstallation(const PlugInFilesModel& files, const std::vector<HostModel>& hosts)
{
    return Plan(files, hosts, Scope::Needed);
}

std::optional<InstallFailure> AdmitPlan(InstallPlan& plan, const QString& payloadRoot)
{
    std::vector<HostModel> hosts;
    for (const QString& folder : plan.plugInFolders)
        hosts.push_back(CustomHost(folder));
    const PlugInFilesModel files{payloadRoot, plan.prefix};
    const InstallPlan everything = Plan(files, hosts, Scope::Everything);

    for (InstallPlan::Item& item : plan.items) {
        const auto ours = std::ranges::find(everything.items, item.destination, &InstallPlan::Item::destination);
        if (ours == everything.items.end())
            return InstallFailure{item.destination, QCoreApplication::translate(
                                                        "Installer", "This is no place for a file of the product.")};
        item = *ours;
    }

    // Older copies of the plug-ins, by name, below the plug-in folders and nowhere else.
    QStringList plugIns;
    for (const char* folder : {"PlugIn", "LayerRunner"}) {
        for (const QFileInfo& entry : files.Payload(folder))
            plugIns << entry.fileName();
    }
    const auto isOlderCopy = [&](const QString& path) {
        return plugIns.contains(QFileInfo(path).fileName()) &&
               std::ranges::any_of(plan.plugInFolders,
                                   [&](const QString& folder) { return path.startsWith(folder + '/'); }) &&
               std::ranges::count(everything.items, path, &InstallPlan::Item::destination) == 0;
    };
    if (const auto other = std::ranges::find_if_not(plan.obsolete, isOlderCopy); other != plan.obsolete.end())
        return InstallFailure{*other, QCoreApplication::translate("Installer", "This is no older copy of a plug-in.")};
    return std::nullopt;
}

QString FinishInstallationForUser(const PlugInFilesModel& files, const std::vector<HostModel>& hosts)
{
    QDirIterator manifests(files.userSettingsPath(), {"manifest.xml"}, QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                           QDirIterator::Subdirectories);
    while (manifests.hasNext())
        QFile::remove(manifests.next());

    for (const HostModel& host : hosts) {
        if (!host.hostIsSelected || host.kind != HostModel::Kind::PhotoManager)
            continue;
        const QString preset = LightRoomPresetDir() + '/' + ProductFolderName() + ".lrtemplate";
        if (!ReplaceFile(preset, ExternalEditorPreset(files.programPath())) ||
            !QFile::setPermissions(preset, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther))
            return preset;
    }
    return {};
}

bool IsVersionOkToInstall(const QString& offered, const QString& installed)
{
    const QStringList ours = offered.split('.');
    const QStringList theirs = installed.split('.');
    for (int i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        if (ours.value(i).toInt() != theirs.value(i).toInt())
            return ours.value(i).toInt() > theirs.value(i).toInt();
    }
    return true;
}
