/*
 * Exercises texture overlays as sets of files on disk: a setting file, its picture and a
 * thumbnail, in the application's folder or the user's. The tests put files there, import, edit or
 * delete overlays, and load the library again to see what the folders now hold. Others cover the
 * numbers in the names of imported files, the thumbnails made from pictures, and changes that fail
 * for lack of room.
 */
#include "look/overlay/TextureLibrary.h"

#include "FrameworkLib/params/SettingHeader.h"
#include "look/overlay/OverlayThumbnail.h"
#include "look/overlay/UserOverlays.h"
#include "support/FullDisk.h"
#include "support/OverlayTest.h"
#include "support/Printers.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

class OverlayLibrary : public OverlayTest {
protected:
    // Reads the folders anew on each call, so the names show what the last change left on disk, in
    // the library's order.
    QStringList LoadNames()
    {
        m_library.Load();
        QStringList names;
        for (const TextureDef& entry : m_library.Entries())
            names << entry.Name();
        return names;
    }

    static constexpr FourCC kKind = Key::TexturesLayer;
    const QString m_builtIn = GetApplicationTextureFolder();
    const QString m_user = GetUserTextureFolder();
    const OverlayDetails m_details{"Mine", "My Textures", BlendMode::Screen, AutoRotateMode::Never};
    TextureLibrary m_library{kKind};
};

TEST_F(OverlayLibrary, ListsWholeOverlaysOfItsKindFromBothFolders)
{
    AddOverlay(m_builtIn, kKind, "Zebra", "Wild");
    AddOverlay(m_user, kKind, "apple", "");
    AddOverlay(m_user, kKind, "Apple", "Fruit");
    AddOverlay(m_builtIn, Key::BorderLayer, "Other kind");
    AddOverlay(m_builtIn, kKind, "No image");
    QFile::remove(m_builtIn + "No image.png");
    WriteFile(m_user + "Broken.f1s", "<nonsense");
    // The broken setting gets a picture, so its unreadable text alone keeps it out of the list.
    for (const QString& path : {m_user + "Broken.png", m_builtIn + "Zebra_rgb.jpg", m_user + "apple_rgb.jpg"})
        WritePicture(path);
    WritePicture(m_builtIn + "Zebra_thumb.jpg", Qt::white);

    // Names sort by character code, capitals first. The overlay of another kind, the one without
    // its picture and the broken one are left out.
    ASSERT_EQ(LoadNames(), (QStringList{"Apple", "Zebra", "apple"}));
    EXPECT_EQ(m_library.Categories(), (QStringList{"Fruit", "Wild"}));
    const TextureDef &zebra = m_library.Entries()[1], &apple = m_library.Entries()[2];
    EXPECT_EQ(m_library.FirstBuiltIn(), &zebra);
    EXPECT_EQ(zebra.imagePath, m_builtIn + "Zebra_rgb.jpg");
    EXPECT_EQ(zebra.ThumbnailPixmap().toImage().pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(apple.ThumbnailPixmap().toImage().pixel(5, 0), qRgb(64, 64, 64));
    // The folder is ignored, but the file name must match as a whole: the tail "pple.png" finds
    // nothing.
    EXPECT_EQ(m_library.FindByFileName("/elsewhere/apple.png"), &apple);
    EXPECT_FALSE(m_library.FindByFileName("pple.png"));
    EXPECT_FALSE(m_library.FindByFileName(""));

    // A file name resolves to the file of just that name, although the entry's own picture is
    // Zebra_rgb.jpg.
    EXPECT_EQ(ResolveTexturePath("Zebra.png"), m_builtIn + "Zebra.png");
    EXPECT_EQ(ResolveTexturePath("apple.png"), apple.imagePath);
}

TEST_F(OverlayLibrary, AnImportIsACopyUnderANewName)
{
    // The name holds the separator of layer text, which would split the file name into two fields;
    // the import turns it into "_" and the ending .JPEG into .jpg.
    const QString source = WritePicture(HomePath("Grunge*^*01.JPEG"));
    const auto entry = ImportOverlay(kKind, source, MakeOverlayThumbnail(source), m_details);
    ASSERT_TRUE(entry);
    const QString fileName = QFileInfo(entry->imagePath).fileName();
    EXPECT_TRUE(fileName.contains(QRegularExpression("^Grunge_01_[0-9a-f]+\\.jpg$"))) << qPrintable(fileName);
    EXPECT_EQ(ReadFile(entry->imagePath), ReadFile(source));
    EXPECT_EQ(QImage(entry->thumbnailPath).size(), QSize(100, 100));

    ASSERT_TRUE(ImportOverlay(kKind, source, {}, m_details));
    ASSERT_EQ(LoadNames(), (QStringList{"Mine", "Mine"}));
    EXPECT_EQ(m_library.FindByFileName(fileName)->LayerText(),
              fileName + QString(" 2 1 0.2 1 0 0 0 0 0 0 0 1").replace(' ', "*^*"));
    EXPECT_FALSE(ImportOverlay(kKind, WritePicture(HomePath("other.bmp")), {}, m_details));
}

TEST(OverlayNames, TheNumberIsTheWrappedSumOfTwoDrawsSignExtended)
{
    // The cases fit first * (2^31 - 1) + second, kept to 32 bits and read as signed. For 3 and 5
    // that is 0x17ffffffd + 5 = 0x180000002, cut to 0x80000002; its top bit is set, so 64 bits
    // give ffffffff80000002.
    const std::tuple<quint32, quint32, const char*> cases[] = {
        {0, 0, "0"},
        {1, 0, "7fffffff"},
        {12345, 678, "7fffd26d"},
        {1, 1, "ffffffff80000000"},
        {2, 0, "fffffffffffffffe"},
        {3, 5, "ffffffff80000002"},
        {0x7FFFFFFF, 0x7FFFFFFF, "ffffffff80000000"},
    };
    for (const auto& [first, second, number] : cases)
        EXPECT_EQ(OverlayNameNumber(first, second), number) << first << ", " << second;
}

TEST_F(OverlayLibrary, ImportsAreNamedByNumbersOfThatForm)
{
    const QString source = WritePicture(HomePath("Dust.png"));
    const QRegularExpression named("^Dust_([0-9a-f]+)\\.png$");
    int negative = 0;
    for (int import = 0; import < 24; ++import) {
        const auto entry = ImportOverlay(kKind, source, {}, m_details);
        ASSERT_TRUE(entry);
        const QString fileName = QFileInfo(entry->imagePath).fileName();
        // A name of another form captures nothing, which leaves `read` false and fails the check
        // below.
        const QString number = named.match(fileName).captured(1);
        bool read = false;
        const quint64 value = number.toULongLong(&read, 16);
        // A sum of 0 to 2^31 - 1, or a negative one in 64 bits.
        EXPECT_TRUE(read && (number == "0" || !number.startsWith('0')) &&
                    (value < 0x80000000u || value >= 0xffffffff80000000u))
            << qPrintable(fileName);
        negative += number.size() == 16;
    }
    // If both signs are equally likely, 24 imports without a negative number come up about once in
    // 17 million runs.
    EXPECT_GT(negative, 0);
}

TEST_F(OverlayLibrary, ThumbnailsKeepColourAndAlpha)
{
    const QImage thumbnail = MakeOverlayThumbnail(WritePicture(HomePath("a.png"), QColor(200, 100, 0, 128)));
    EXPECT_EQ(thumbnail.pixel(50, 50), qRgba(200, 100, 0, 128));
    EXPECT_FALSE(MakeOverlayThumbnail(WritePicture(HomePath("b.png"))).hasAlphaChannel());
    EXPECT_TRUE(MakeOverlayThumbnail(WriteFile(HomePath("c.png"), "no picture")).isNull());
}

TEST_F(OverlayLibrary, GreyPicturesMakeThumbnailsAsTheyMakeTextures)
{
    // A grey JPEG from the codec's own tool, and a grey PNG, of one level.
    QByteArray pgm = "P5 64 48 255\n";
    pgm.append(64 * 48, char(90));
    WriteFile(HomePath("grey.pgm"), pgm);
    // Needs cjpeg on the path; the assertion stops the test when the tool cannot be started or
    // fails.
    ASSERT_EQ(QProcess::execute("cjpeg", {"-grayscale", "-outfile", HomePath("grey.jpg"), HomePath("grey.pgm")}), 0);
    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(qRgb(90, 90, 90));
    ASSERT_TRUE(grey.save(HomePath("grey.png")));

    for (const char* name : {"grey.jpg", "grey.png"}) {
        const QImage thumbnail = MakeOverlayThumbnail(HomePath(name));
        ASSERT_FALSE(thumbnail.isNull()) << name;
        const QColor middle = thumbnail.pixelColor(50, 50);
        // JPEG is lossy, so the level may be off by one; equal red and blue show that no tint
        // crept in.
        EXPECT_NEAR(middle.red(), 90, 1) << name;
        EXPECT_EQ(middle.red(), middle.blue()) << name;
        EXPECT_FALSE(thumbnail.hasAlphaChannel()) << name;
    }
}

TEST_F(OverlayLibrary, AnEditKeepsOtherLanguagesAndTheRestOfTheLayer)
{
    SingleLayer expected = TextureLayer::Parse(AddOverlay(m_user, kKind, "Old"));
    LoadNames();
    TextureDef entry = m_library.Entries().at(0);
    // Adds a German header beside the existing one. The edit must leave it alone, which the change
    // of locale at the end shows.
    SetLanguageHeader(entry.parameters, "de-de", {"Alt", "Staub", {}});
    ASSERT_TRUE(RewriteOverlay(entry, m_details));

    expected.autoRotateMode = AutoRotateMode::Never;
    ASSERT_EQ(LoadNames(), QStringList{"Mine"});
    EXPECT_EQ(m_library.Entries()[0].LayerText(), TextureLayer::ToString(expected));
    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(LoadNames(), QStringList{"Alt"});
}

TEST_F(OverlayLibrary, FailedChangesLeaveTheFolderAsItWas)
{
    const QString source = WritePicture(HomePath("new.png"));
    AddOverlay(m_user, kKind, "Old");
    LoadNames();
    TextureDef entry = m_library.Entries().at(0);
    const QStringList files = UserFiles();

    // Too little room for the copy; then enough for it, but not for the setting file.
    for (const rlim_t room : {rlim_t{16}, rlim_t(QFileInfo(source).size())}) {
        const FullDisk disk(room);
        EXPECT_FALSE(ImportOverlay(kKind, source, {}, m_details));
        EXPECT_FALSE(RewriteOverlay(entry, m_details));
    }
    // A failed rewrite must not change the entry in memory either.
    EXPECT_EQ(entry.Name(), "Old");

    TextureDef undeletable = entry;
    // A folder cannot be removed as a file, so the deletion fails at the setting; the picture,
    // whose path is still right, must survive that.
    undeletable.settingPath = m_builtIn;
    EXPECT_FALSE(DeleteOverlay(undeletable));
    EXPECT_EQ(UserFiles(), files);
    EXPECT_EQ(LoadNames(), QStringList{"Old"});

    EXPECT_TRUE(DeleteOverlay(entry));
    EXPECT_EQ(UserFiles(), QStringList());
}

} // namespace
