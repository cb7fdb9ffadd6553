// Writes one file, or one set of files, over and over through the program's own write paths, so that a drill can kill
// it at any moment. "drill_writer PATH FOLDER [VERSION]": with a version (0 or 1), writes that version once, prints
// "written" or "failed: <reason>" and ends; without, prints "ready" and then writes versions 0 and 1 in turn until it
// is killed. PATH is one of: export, sidecar, preset, manifest, favourites, relocation, settings.

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/Manifest.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"
#include "UILib/preferences/UserFolderRelocation.h"
#include "look/filter/VelumineFilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSettings>

#include <cstdio>
#include <functional>

namespace {

constexpr int kRelocatedFiles = 12;

/// Large enough that writing it takes a while; the version shifts the pattern.
OVImageBuffer Picture(int version)
{
    OVImageBuffer image(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 1200, 800}, 1);
    for (int y = 0; y < 800; ++y) {
        // One value fills all three channels, so the picture is grey, and the remainder keeps it
        // at 250 or less, within a byte. The pixel at (10, 20) is 330 % 251 = 79 in version 0 and
        // 431 % 251 = 180 in version 1.
        for (int x = 0; x < 1200; ++x)
            std::fill_n(image.At<unsigned char>(x, y), 3, (x * 7 + y * 13 + version * 101) % 251);
    }
    return image;
}

// The text is one letter throughout, 'a' for version 0 and 'b' for version 1, and equally long for
// both: 64 kilobytes are 65536 letters. A text that mixes versions or was cut short can thus be
// told from a whole one.
QByteArray Text(int version, int kilobytes)
{
    return QByteArray(kilobytes * 1024, static_cast<char>('a' + version));
}

bool ExportOver(const QString& folder, int version, QString& reason)
{
    // Both pictures are made at the first call and kept, so later rounds spend no time on them.
    // The version is the index, hence it must be 0 or 1.
    static const OVImageBuffer pictures[] = {Picture(0), Picture(1)};
    const auto writer = CreateImageIO2ForType(FileType::Jpeg);
    const WriteImageResult result = writer->WriteImage(pictures[version], folder + "/photo.jpg", {}, nullptr);
    reason = result.failInfo == WriteFailInfo::DiskFull ? "disk full" : "write failed";
    return result.Succeeded();
}

bool WriteSidecar(const QString& folder, int version, QString& reason)
{
    // Runs once, at the first call: the factory is set before the filter is made, and the filter
    // then lives until the process ends.
    static const OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    const QString photo = folder + "/IMG.jpg";
    if (!QFileInfo::exists(photo))
        QImage(64, 48, QImage::Format_RGB32).save(photo, "JPG");
    const auto item = std::make_shared<ImageMediaItem>(photo);
    reason = "write failed";
    if (!MetaDataIO::ParseInto(*item))
        return false;
    // The two values move together, rating 1 with seed 1000 or rating 2 with seed 1001, so a
    // sidecar that pairs them otherwise holds parts of two versions.
    item->SetValue(Field::StarRating, version + 1);
    item->SetValue(Key::RandomSeed, 1000 + version);
    return MetaDataIO::WriteMetadata(*item);
}

bool SavePreset(const QString& folder, int version, QString& reason)
{
    const MediaParams set;
    reason = "write failed";
    return SaveSettingFile(set, folder + "/Mine/Look.f1s", QString::fromLatin1(Text(version, 64)));
}

bool StoreManifest(const QString& folder, int version, QString& reason)
{
    std::vector<SettingEntry> entries;
    // Version 0 has 200 entries and version 1 has 250, so the manifest grows and shrinks in turn
    // as the versions alternate.
    for (int i = 0; i < 200 + version * 50; ++i) {
        SettingEntry entry;
        entry.path = QString("/Mine/Look %1.f1s").arg(i);
        entry.origin = PresetOrigin::User;
        entry.name = QString("Look %1").arg(i);
        entries.push_back(entry);
    }
    WriteManifest({.factory = {}, .user = folder}, entries);
    reason = "write failed";
    return QFileInfo::exists(folder + "/manifest.xml");
}

bool StoreFavourites(const QString& folder, int version, QString& reason)
{
    FileWriteError error;
    const bool written = ReplaceFile(folder + "/Fav.dat", Text(version, 32), &error);
    reason = error.text;
    return written;
}

bool Relocate(const QString& folder, int version, QString& reason)
{
    // Each version has a source folder of its own, filled only where a file is absent, so later
    // rounds go straight to copying. Both are copied to the same folder under the same names, so
    // the files of the other version are met there and the answer has to be to replace them.
    const QString from = folder + "/from" + QString::number(version);
    const QString product = ProductFolderIn(from);
    QDir().mkpath(product + "/Mine");
    for (int i = 0; i < kRelocatedFiles; ++i) {
        const QString path = QString("%1/Mine/Look %2.f1s").arg(product).arg(i);
        if (!QFileInfo::exists(path))
            std::ignore = ReplaceFile(path, Text(version, 48));
    }
    const RelocationFailures failures =
        CopyUserContent(from, folder + "/to", [](const QString&) { return ReplaceAnswer::ReplaceAll; });
    reason = failures.files.join(", ");
    return failures.folder.isEmpty() && failures.files.isEmpty();
}

bool StoreSettings(const QString&, int version, QString& reason)
{
    QSettings settings = OpenPreferences();
    settings.setValue("Drill/Text", QString::fromLatin1(Text(version, 64)));
    // QSettings may hold changes in memory until it syncs; doing so here lets status() below tell
    // of the write itself.
    settings.sync();
    reason = "settings not written";
    return settings.status() == QSettings::NoError;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    RegisterImageBrowserFields(MetaDataFieldRegistry::Instance());
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;

    using Write = std::function<bool(const QString&, int, QString&)>;
    const QMap<QString, Write> paths{{"export", ExportOver},          {"sidecar", WriteSidecar},
                                     {"preset", SavePreset},          {"manifest", StoreManifest},
                                     {"favourites", StoreFavourites}, {"relocation", Relocate},
                                     {"settings", StoreSettings}};
    // A name that is not in the table gives an empty function, which tests as false and ends the
    // program with 2, apart from the 1 of a failed write.
    const Write write = paths.value(arguments[1]);
    if (!write)
        return 2;

    const QString folder = arguments[2];
    QString reason;
    if (arguments.size() > 3) {
        const bool written = write(folder, arguments[3].toInt(), reason);
        printf("%s\n", written ? "written" : qPrintable("failed: " + reason));
        return written ? 0 : 1;
    }
    printf("ready\n");
    // Output to a pipe is buffered and the loop below never ends, so without the flush a waiting
    // parent would not see the line.
    fflush(stdout);
    // 1 - version flips between 0 and 1. The results are dropped, so a failed write does not stop
    // the loop.
    for (int version = 0;; version = 1 - version)
        write(folder, version, reason);
}
