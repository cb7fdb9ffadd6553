/*
 * Exercises the preference store through its file on disk, and the locale name derived from Qt's
 * default locale. The tests write velumine7.conf under XDG_CONFIG_HOME, then read it through typed
 * preferences that each carry a key and a default, or pass values between the store and a plain
 * QSettings.
 */
#include "FrameworkLib/product/Preferences.h"

#include "FrameworkLib/product/Locale.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QFile>
#include <QLocale>
#include <QSize>

#include <gtest/gtest.h>

TEST(Preferences, ReadWhatAnEarlierRunLeftInTheFile)
{
    // Qt's INI form puts keys without a group under [General], writes a space as %20 and the slash
    // of a deeper group as a backslash. The switches appear as 0, 1, true and false, and each must
    // read as a bool. TiffCompressionType is left out, so it reads as its default.
    WriteFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvella/velumine7.conf",
              "[General]\nLibraryFolders=/one\nFavor%20Speed%20Factor=80\n"
              "[FilterDialog]\nEnable%20High%20DPI=0\nUser%20Settings%20Imported=true\nTooltipsEnabled=false\n"
              "Velumine\\Disable%20Grain=1\n");

    EXPECT_FALSE(Pref::EnableHighDpi.Get());
    EXPECT_TRUE(Pref::UserSettingsImported.Get());
    EXPECT_FALSE(Pref::TooltipsEnabled.Get());
    EXPECT_TRUE(Pref::DisableGrain.Get());
    EXPECT_EQ(Pref::FavorSpeedFactor.Get(), 80);
    EXPECT_EQ(Pref::LibraryFolders.Get(), QStringList{"/one"});
    EXPECT_EQ(Pref::TiffCompressionType.Get(), "ORIGINAL");

    // IsSet asks whether a value is stored, not what it is: a stored false counts as set.
    EXPECT_FALSE(Pref::AnalyticsEnabled.IsSet());
    Pref::AnalyticsEnabled.Set(false);
    EXPECT_TRUE(Pref::AnalyticsEnabled.IsSet());
}

/// A number that an edited or damaged file holds as something else reads as the default, as an absent one does.
TEST(Preferences, ReadWhatIsNoNumberAsTheDefault)
{
    constexpr Preference<double> kZoom{"FilterDialog/zoom_choice", 0.5};
    // Each text is read as an int and as a double. "1e30" and "2.5" are fine doubles but no ints,
    // so the quality stays 80. "nan" and "inf" are refused even for the double, although Qt can
    // parse them.
    const struct {
        const char* stored;
        int quality;
        double zoom;
    } cases[] = {
        {"nan", 80, 0.5},   {"inf", 80, 0.5}, {"-inf", 80, 0.5}, {"high", 80, 0.5}, {"", 80, 0.5},
        {"1e30", 80, 1e30}, {"95", 95, 95},   {"0", 0, 0},       {"2.5", 80, 2.5},
    };
    for (const auto& c : cases) {
        // The file changes under a running process, so each Get has to see the new text and not an
        // earlier reading.
        WriteFile(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvella/velumine7.conf",
                  QString("[General]\nJPEG%20Compression%20Level=%1\n[FilterDialog]\nzoom_choice=%1\n")
                      .arg(c.stored)
                      .toUtf8());
        EXPECT_EQ(Pref::JpegCompressionLevel.Get(), c.quality) << c.stored;
        EXPECT_EQ(kZoom.Get(), c.zoom) << c.stored;
    }
}

/// The store's file is Qt's INI text both ways: what Qt writes the store reads, and what the store writes Qt reads.
TEST(Preferences, KeepQtsOwnTextBothWays)
{
    // The values cover what INI text must escape or mark with a type: commas, quotes, a line
    // break, non-ASCII letters, lists, bytes and a size. The explicit length of 4 keeps the zero
    // byte inside the array.
    const QList<std::pair<QString, QVariant>> values{
        {"Switch", true},
        {"Group/Number", 42},
        {"Group/Deeper/Text", QString::fromUtf8("\xc3\xa9t\xc3\xa9; a, \"b\" = c\n@d")},
        {"Key With Spaces", QStringList{"one", "two, three"}},
        {"Bytes", QByteArray("a\0b\xff", 4)},
        {"Size", QSize(3, 4)},
    };
    // Each through a file of its own, so that neither store finds the other's reading in Qt's cache.
    const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvella/velumine7.conf";
    const QString other = HomePath("other.conf");
    {
        // The inner scope ends the QSettings object, which writes its values out before the file
        // is read below.
        QSettings qt(other, QSettings::IniFormat);
        for (const auto& [key, value] : values)
            qt.setValue(key, value);
    }
    WriteFile(file, ReadFile(other));
    for (const auto& [key, value] : values)
        EXPECT_EQ(OpenPreferences().value(key), value) << key.toStdString();

    // The second half starts without a file, so that nothing of Qt's own text is left to be read
    // back.
    QFile::remove(file);
    for (const auto& [key, value] : values)
        OpenPreferences().setValue(key, value);
    WriteFile(HomePath("copy.conf"), ReadFile(file));
    const QSettings qt(HomePath("copy.conf"), QSettings::IniFormat);
    for (const auto& [key, value] : values)
        EXPECT_EQ(qt.value(key), value) << key.toStdString();
}

TEST(Locale, NamesAreLowerCaseWithAHyphenAndNeverTheCLocale)
{
    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(CurrentLocaleName(), "de-de");
    // The C locale calls itself "C", which names no language, so "en-us" is given in its place.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(CurrentLocaleName(), "en-us");
}
