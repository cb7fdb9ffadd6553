#include "FrameworkLib/product/Preferences.h"

#include "FrameworkLib/product/Locale.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(Preferences, ReadWhatAnEarlierRunLeftInTheFile)
{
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

    EXPECT_FALSE(Pref::AnalyticsEnabled.IsSet());
    Pref::AnalyticsEnabled.Set(false);
    EXPECT_TRUE(Pref::AnalyticsEnabled.IsSet());
}

TEST(Locale, NamesAreLowerCaseWithAHyphenAndNeverTheCLocale)
{
    QLocale::setDefault(QLocale("de_DE"));
    EXPECT_EQ(CurrentLocaleName(), "de-de");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(CurrentLocaleName(), "en-us");
}
