#include "installer/InstallPlanner.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QDateTime>
#include <QDirIterator>

#include <algorithm>
#include <unistd.h>

namespace {

const QString kVersionFile = "version";
const QString kDesktopId = "com.orvella.velumine7";

QString VersionIn(const QString& folder)
{
    return QString::fromUtf8(ReadWholeFile(folder + '/' + kVersionFile).value_or(QByteArray())).trimmed();
}

bool IsOkToInstallByModificationTime(const QFileInfo& source, const QFileInfo& installed)
{
    return !installed.exists() || (installed.isDir() && QDir(installed.filePath()).isEmpty()) ||
           source.lastModified() >= installed.lastModified();
}

QByteArray DesktopEntry(const QString& program)
{
    const auto asValue = [](QString text) { return text.replace('\\', R"(\\)").replace('\n', R"(\n)"); };
    QString argument = program;
    for (const QChar special : QStringLiteral("\\\"`$"))
        argument.replace(special, '\\' + QString(special));

    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Comment=Give photographs the look of film\n"
                          "TryExec=%2\n"
                          "Exec=\"%3\" %F\n"
                          "Icon=%4\n"
                          "Categories=Graphics;Photography;\n"
                          "MimeType=image/jpeg;image/tiff;image/png;image/x-dcraw;image/x-adobe-dng;\n")
        .arg(ProductNameAndVersion(), asValue(program), asValue(argument.replace('%', "%%")), kDesktopId)
        .toUtf8();
}

class Planner {
public:
    explicit Planner(const PlugInFilesModel& files) : m_files(files) {}

    void installAnalytics()
    {
        const QString idFile = m_files.companyAppSupportPath() + "/DuzezoRuzorura.guid";
        if (!QFileInfo::exists(idFile))
            plan.items.push_back({{}, idFile, NewIdText().toUtf8() + '\n'});
    }

    void installTranslations()
    {
        for (const QFileInfo& source : m_files.Payload("Translations")) {
            if (IsOkToInstallByModificationTime(source, m_files.productAppSupportPath() + '/' + source.fileName()))
                Add(source, m_files.productAppSupportPath());
        }
    }

    void installSettings()
    {
        for (const QFileInfo& source : m_files.Payload("Settings"))
            Add(source, m_files.productAppSupportPath());
    }

    void installStandAloneApps()
    {
        const QString payload = m_files.payloadRoot + "/Standalone";
        if (QFileInfo::exists(m_files.programPath()) &&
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
        const QFileInfoList filter = m_files.Payload("PlugIn");
        const QFileInfoList automation = m_files.Payload("LayerRunner");
        for (const QFileInfo& source : filter)
            Add(source, hostFolder + '/' + ProductSubpath());
        for (const QFileInfo& source : automation)
            Add(source, hostFolder + '/' + CompanyName());
        unInstallForHost(hostFolder, filter + automation);
    }

    InstallPlan plan{{}, {}, getuid(), getgid()};

private:
    void Add(const QFileInfo& source, const QString& folder)
    {
        const QString destination = QDir::cleanPath(folder + '/' + source.fileName());
        if (!IsDestination(destination))
            plan.items.push_back({QDir::cleanPath(source.absoluteFilePath()), destination});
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
            if (std::ranges::count(plugIns, entries.fileName(), &QFileInfo::fileName) > 0 && !IsDestination(path) &&
                !entries.fileInfo().canonicalFilePath().startsWith(payload))
                plan.obsolete << path;
        }
    }

    const PlugInFilesModel& m_files;
};

} // namespace

InstallPlan PlanInstallation(const PlugInFilesModel& files, const std::vector<HostModel>& hosts)
{
    Planner planner(files);
    planner.installAnalytics();
    planner.installTranslations();
    planner.installSettings();
    planner.installStandAloneApps();
    for (const HostModel& host : hosts) {
        if (host.hostIsSelected && host.plugInPath.startsWith('/'))
            planner.installPlugIns(host.plugInPath);
    }
    return planner.plan;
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
