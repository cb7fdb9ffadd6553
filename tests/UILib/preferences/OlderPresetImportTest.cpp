/*
 * Checks the import of presets, favourites and pictures from an older folder into the user's
 * folder. The fixture writes small older files, and Import runs a new importer and keeps its HTML
 * report, so a second call sees just what the first one left on disk and in the preferences.
 * RunPresetImport goes the same way but shows the report in a modal dialog, which a callback set
 * beforehand has to close.
 */
#include "UILib/preferences/OlderPresetImport.h"

#include "UILib/preferences/PresetImportDialog.h"

#include "FrameworkLib/product/UsageCounters.h"
#include "support/Gestures.h"
#include "support/PresetTest.h"
#include "support/Printers.h"

#include <QPushButton>
#include <QTextEdit>
#include <QTranslator>

namespace {

class OlderPresetImportTest : public PresetTest {
protected:
    static QString Older(const QString& path) { return HomePath("presets/user/Orvella/Velumine 6/" + path); }

    static QString Param(FourCC key, int value)
    {
        // Gives one parameter element of an older preset, with the key written as its number and
        // not as its four letters.
        return QString("<param keyid=\"%1\">%2</param>").arg(key.Value()).arg(value);
    }

    // An empty name leaves out the whole language line, which gives a preset without a name or a
    // category. The name and the parameters go into the XML as they are, so a name with markup
    // would break the file.
    static void WriteOlder(const QString& path, const QString& name, const QString& params = {})
    {
        const QString header = R"(<lang locale="en-us" name="%1" category="Portrait" desc=""/>)";
        WriteFile(Older(path), (R"(<setting ovxml_version="1" filter="Old">)" +
                                (name.isEmpty() ? QString() : header.arg(name)) + params + "</setting>")
                                   .toUtf8());
    }

    // Returns whether the run added something and replaces the report of the run before.
    bool Import()
    {
        OlderPresetImport import(*m_facade->filter);
        const bool added = import.Run();
        report = import.Report();
        return added;
    }

    QString report;
};

TEST_F(OlderPresetImportTest, UpgradesPresetsAndFavouritesOnce)
{
    WriteOlder("Velumine/x.f1s", "Soft", Param(Key::VignetteAmount, 25) + Param(Key::VignetteSize, 20));
    WriteFile(Older("Velumine/<b>broken.f1s"), "<setting");
    // "<" marks a preset of the user and ">" a factory one. Both kinds have an entry whose file is
    // missing, and the lines end in CR LF.
    WriteFile(Older("Velumine/Fav.dat"), "</x.f1s\r\n</gone.f1s\r\n>/Film__A.f1s\r\n>/gone.f1s\r\n");
    WritePreset(Factory("Velumine"), "Film", "A");

    EXPECT_TRUE(Import());
    MediaParams set;
    ASSERT_TRUE(LoadSettingFile(User("Velumine/Portrait - Upgraded__Soft.f1s"), set));
    EXPECT_EQ(GetParamInt(set, Key::VignetteAmount), 16);
    EXPECT_EQ(GetParamInt(set, Key::VignetteSize), 10);
    // The user's entry follows its preset to the new name, the entries without a file are dropped,
    // and the lines now end in LF alone.
    EXPECT_EQ(ReadFile(User("Velumine/Fav.dat")), "</Portrait - Upgraded__Soft.f1s\n>/Film__A.f1s\n");
    // Each block: its heading, a break, one line per file and a closing break.
    EXPECT_TRUE(report.contains("Results for folder \"Velumine\":</p><p style=\"font-size : large;\">The automated "
                                "settings upgrader failed on the following settings:</p><br> &lt;b&gt;broken<br><br>"))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains("automatically upgraded:</p><br> x<br>Added favorite Portrait - Upgraded__Soft.f1s<br>"))
        << report.toStdString();
    EXPECT_EQ(UsageCounters()["ImportedSettings"], 2);

    // The older files are still there, so the import must see for itself that x.f1s has been
    // upgraded before and that the favourite is already in the list.
    EXPECT_FALSE(Import());
    EXPECT_EQ(report.count("No new settings were found."), 12);
}

TEST_F(OlderPresetImportTest, EveryTextOfTheReportIsThePreferencesDialogsToTranslateWithItsMarkup)
{
    /// Marks each text that it is asked for in the dialog's context.
    struct Marking : QTranslator {
        // A QTranslator without a loaded file reports itself empty; this one translates in code
        // and so denies it.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* text, const char*, int) const override
        {
            // A null string means no translation, so texts of other contexts stay without braces.
            // The braces then show where each translated text begins and ends, and that its markup
            // lies inside.
            return QByteArray(context) == "PreferencesDialog" ? "{" + QString::fromUtf8(text) + "}" : QString();
        }
    } marking;
    QCoreApplication::installTranslator(&marking);
    WriteOlder("Velumine/x.f1s", "Soft");
    WriteFile(Older("Velumine/<b>broken.f1s"), "<setting");
    WriteFile(Older("Velumine/Fav.dat"), "</x.f1s\n");

    QString ok;
    InNextDialog([&](QWidget& dialog) {
        auto* button = dialog.findChild<QPushButton*>("OKButton");
        ok = button->text();
        button->click();
    });
    // This first run upgrades x.f1s, so the Import below finds nothing new there and reports the
    // broken file again.
    EXPECT_TRUE(RunPresetImport(nullptr));
    EXPECT_EQ(ok, "{OK}");
    Import();
    QCoreApplication::removeTranslator(&marking);

    const QString large = "<p style=\"font-size : large;\">";
    EXPECT_TRUE(report.startsWith("{" + large + "Results for folder \"Velumine\":</p>}{" + large +
                                  "The following settings could not be upgraded:</p><br> &lt;b&gt;broken<br><br>}"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("{" + large + "No new settings were found.</p>}")) << report.toStdString();
    // Names are text, not markup, also in a line that is translated.
    WriteFile(User("Velumine/Fav.dat"), "");
    WriteFile(Older("Velumine/Fav.dat"), ">/<i>.f1s\n");
    WriteFile(Factory("Velumine/<i>.f1s"), "a factory preset");
    QCoreApplication::installTranslator(&marking);
    Import();
    QCoreApplication::removeTranslator(&marking);
    EXPECT_TRUE(report.contains("{Added favorite &lt;i&gt;.f1s}<br>")) << report.toStdString();
}

TEST_F(OlderPresetImportTest, PresetsWithoutTheUsersLanguageKeepNamesOfTheirOwn)
{
    QLocale::setDefault(QLocale("de_DE"));
    WriteOlder("Velumine/a.f1s", "Soft");
    WriteOlder("Velumine/b.f1s", "Hard");
    WriteOlder("Velumine/nameless.f1s", {});

    Import();
    // The presets have names in en-us alone, which must serve a German user too. The nameless one
    // keeps its file name. QDir sorts without regard to case, so "nameless" comes before
    // "Portrait".
    EXPECT_EQ(QDir(User("Velumine")).entryList(QDir::Files),
              QStringList({"nameless.f1s", "Portrait - Upgraded__Hard.f1s", "Portrait - Upgraded__Soft.f1s"}));
}

TEST_F(OlderPresetImportTest, PanelPresetsKeepTheirFewKeysAndPicturesReplaceNothing)
{
    WriteOlder("Vignette/dark.f1s", "Dark", Param(Key::VignetteAmount, 25));
    WriteFile(Older("Textures/a.jpg"), "old a");
    WriteFile(Older("Textures/b.jpg"), "old b");
    WriteFile(User("Textures/b.jpg"), "new b");

    EXPECT_TRUE(Import());
    MediaParams set;
    // Unlike the presets in Velumine, a panel preset keeps its file name and gains no keys that it
    // did not have, such as Contrast.
    ASSERT_TRUE(LoadSettingFile(User("Vignette/dark.f1s"), set));
    EXPECT_EQ(GetParamInt(set, Key::VignetteAmount), 16);
    EXPECT_FALSE(set.Contains(Key::Contrast));
    EXPECT_EQ(ReadFile(User("Textures/a.jpg")), "old a");
    EXPECT_EQ(ReadFile(User("Textures/b.jpg")), "new b");
}

TEST_F(OlderPresetImportTest, FavouritesThatAllPointNowhereLeaveAnEmptyList)
{
    WriteFile(Older("Velumine/Fav.dat"), "</gone.f1s\n>/gone.f1s\n");

    EXPECT_FALSE(Import());
    // Tested apart from the content, because the list has to be written even though it has no
    // lines and the run reports nothing added.
    EXPECT_TRUE(QFileInfo::exists(User("Velumine/Fav.dat")));
    EXPECT_EQ(ReadFile(User("Velumine/Fav.dat")), "");
}

TEST_F(OlderPresetImportTest, AFirstRunThatFindsNothingIsSilent)
{
    EXPECT_FALSE(Import());
    EXPECT_EQ(report, "");
    // The run is remembered although it found nothing, so the next one is no longer a first run.
    EXPECT_TRUE(Pref::UserSettingsImported.Get());
}

TEST_F(OlderPresetImportTest, TheReportIsAtLeast450PixelsWideAndOkClosesIt)
{
    WriteOlder("Velumine/x.f1s", "Soft");
    QSize least;
    QString shown;
    InNextDialog([&](QWidget& dialog) {
        const auto* view = dialog.findChild<QTextEdit*>();
        // Copied inside the callback, because the dialog is closed before RunPresetImport returns.
        // A minimum height of 0 sets no limit.
        least = view->minimumSize();
        shown = view->toPlainText();
        dialog.findChild<QPushButton*>("OKButton")->click();
    });
    EXPECT_TRUE(RunPresetImport(nullptr));
    EXPECT_EQ(least, QSize(450, 0));
    EXPECT_TRUE(shown.contains("Results for folder \"Velumine\":")) << shown.toStdString();
}

TEST_F(OlderPresetImportTest, ReturnOrEnterClosesTheReportWhateverTheModifiersUnlessHeldDown)
{
    WriteOlder("Velumine/x.f1s", "Soft");
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Case& press : {Case{Qt::Key_Return, Qt::ShiftModifier}, Case{Qt::Key_Enter, Qt::KeypadModifier},
                              Case{Qt::Key_Return, Qt::ControlModifier}}) {
        bool openAfterRepeat = false;
        bool closedByKey = false;
        InNextDialog([&](QWidget& dialog) {
            auto* view = dialog.findChild<QTextEdit*>();
            // The last argument marks the event as a repeat of a key held down, which must not
            // close the report.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, {}, true);
            QCoreApplication::sendEvent(view, &held);
            openAfterRepeat = dialog.isVisible();
            // Sent to the text view, so the key has to take effect although the view could handle
            // it itself.
            QTest::keyClick(view, press.key, press.modifiers);
            closedByKey = !dialog.isVisible();
            // If the key did not work, the button closes the dialog; otherwise RunPresetImport
            // would wait for ever and the test would hang instead of failing.
            if (!closedByKey)
                dialog.findChild<QPushButton*>("OKButton")->click();
        });
        // After the first run, a report of nothing new.
        RunPresetImport(nullptr);
        EXPECT_TRUE(openAfterRepeat) << press.key;
        EXPECT_TRUE(closedByKey) << press.key << " " << press.modifiers;
    }
}

} // namespace
