/*
 * Finds the programs that can take the plug-ins and describes each as a HostModel. DiscoverHosts
 * scans two settings folders for paths files, has HostFromPathsFile read each one, and adds the
 * photo manager when its preset folder exists. The version taken from the host's name serves
 * twice: it filters out old editors and sets the sort order. ExternalEditorPreset builds the text
 * that registers a program with the photo manager.
 */
#include "installer/HostModel.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <algorithm>

namespace {

constexpr int kOldestSupportedVersion = 6;
// The version is subtracted from the base, so a newer editor sorts earlier: 7 gives 993 and 6
// gives 994. The bases lie far enough apart to keep the groups from mixing.
constexpr int kImageEditorOrder = 1000;
constexpr int kLimitedEditionOrder = 3000;
constexpr int kPhotoManagerOrder = 5000;
constexpr int kCustomOrder = 6000;

bool IsLimitedEdition(const QString& hostName)
{
    return hostName.contains(" Elements");
}

/// Why the file cannot be read, in the system's words.
QString ReadFailure(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    if (!QFileInfo(path).isFile())
        return QCoreApplication::translate("Installer", "It is not a regular file.");
    // A file may open and still fail to read, so it is read here to make errorString tell of that
    // too.
    file.readAll();
    return file.errorString();
}

/// The editor may be writing the file just now.
std::optional<QByteArray> ReadPatiently(const QString& path)
{
    // Up to four attempts with three pauses, which can hold the calling thread for about 1.5
    // seconds.
    for (int retries = 3;; --retries) {
        if (auto bytes = ReadWholeFile(path); bytes || retries == 0)
            return bytes;
        qWarning("Could not open paths file: %s", qPrintable(ReadFailure(path)));
        QThread::msleep(500);
    }
}

} // namespace

int ImageEditorVersion(const QString& hostName)
{
    // "CS6" gives 6. A bare "CS" matches with no digits, and toInt makes 0 of the empty text.
    const QRegularExpression number(IsLimitedEdition(hostName) ? R"( Elements\s*(\d*))" : R"( CS\s*(\d*))");
    if (const auto match = number.match(hostName); match.hasMatch())
        return match.captured(1).toInt();
    return hostName.contains(" CC") ? 7 : 0;
}

std::optional<HostModel> HostFromPathsFile(const QString& path)
{
    constexpr int kHeaderSize = 140;
    constexpr int kShortestFile = 8;

    const std::optional<QByteArray> read = ReadPatiently(path);
    if (!read)
        return std::nullopt;
    const QByteArray& bytes = *read;
    // Without the header, the folders of older editors' files start at once.
    if (bytes.size() < kHeaderSize)
        qInfo("Wait, we're looking for an FSSPec???");
    if (bytes.size() < kShortestFile) {
        qWarning("Could not parse paths file: too short: %s", qPrintable(path));
        return std::nullopt;
    }

    // The editor's own folder, then perhaps its plug-in folder.
    const QByteArrayList folders = bytes.mid(bytes.size() >= kHeaderSize ? kHeaderSize : 0).split('\0');
    // Splitting yields at least one part even when nothing follows the header, so the first
    // element exists. An empty one is turned down below for lack of a leading slash.
    const QString application = QString::fromUtf8(folders[0]);
    // value(1) is empty when there is no second part, so "/opt/Editor" alone gives
    // "/opt/Editor/Plug-Ins".
    const QString plugIns = folders.value(1).isEmpty() ? application + "/Plug-Ins" : QString::fromUtf8(folders[1]);
    if (!application.startsWith('/') || !plugIns.startsWith('/'))
        return std::nullopt;

    const QString name = QFileInfo(path).fileName().remove(" Paths");
    const int order = (IsLimitedEdition(name) ? kLimitedEditionOrder : kImageEditorOrder) - ImageEditorVersion(name);
    return HostModel{HostModel::Kind::ImageEditor, name, QDir::cleanPath(plugIns), order};
}

std::vector<HostModel> DiscoverHosts()
{
    std::vector<HostModel> hosts;
    for (const QString& folder :
         {UserAppSupportFolder() + "/Adobe", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)}) {
        for (const QFileInfo& file : QDir(folder).entryInfoList({"*Paths*"}, QDir::Files | QDir::CaseSensitive)) {
            const QString name = file.fileName();
            if (!name.contains("Adobe"))
                continue;
            qInfo("Found path file %s", qPrintable(file.filePath()));
            const auto host = HostFromPathsFile(file.filePath());
            // HostFromPathsFile accepts any edition and version; the choice is made here. A name
            // that gives no version counts as 0 and is left out.
            if (host && !IsLimitedEdition(host->hostName) &&
                ImageEditorVersion(host->hostName) >= kOldestSupportedVersion)
                hosts.push_back(*host);
        }
    }
    if (QFileInfo(LightRoomPresetDir()).isDir())
        hosts.push_back({HostModel::Kind::PhotoManager, "Adobe Lightroom", {}, kPhotoManagerOrder});

    // Stable, so that hosts of equal order stay as they were found.
    std::ranges::stable_sort(hosts, {}, &HostModel::displaySortOrder);
    return hosts;
}

HostModel CustomHost(const QString& plugInPath)
{
    return {HostModel::Kind::CustomLocation, QCoreApplication::translate("Installer", "Custom location"), plugInPath,
            kCustomOrder};
}

QString LightRoomPresetDir()
{
    return UserAppSupportFolder() + "/Adobe/Lightroom/External Editor Presets";
}

QByteArray ExternalEditorPreset(const QString& program)
{
    // Backslashes come first; otherwise those added for quotes and line breaks would be doubled in
    // turn.
    const QString escaped = QString(program).replace('\\', R"(\\)").replace('"', R"(\")").replace('\n', R"(\n)");
    // The three values go in with one call to arg, so a "%1" inside the program's path is not
    // taken for a placeholder.
    return QStringLiteral("s = {   id = \"%1\",\n"
                          "  internalName = \"%2\",\n"
                          "  title = \"%2\",\n"
                          "  type = \"ExternalEditor\",\n"
                          "  value = {\n"
                          "  externalEditingFormat = \"TIFF_None_16_ProPhotoRGB\",\n"
                          "  externalEditingFormat_dpi = 240,\n"
                          "  externalEditorFullPath  = \"%3\",\n"
                          "  },\n"
                          "  version = 0,\n"
                          "  }\n")
        .arg(NewIdText(), ProductFolderName(), escaped)
        .toUtf8();
}

QString NewIdText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
