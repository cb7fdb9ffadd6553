/*
 * Drives a whole window with slider gestures, buttons and keys, and checks that an edit reaches
 * the image's contrast, the control that shows it and the window title alike. Start() comes before
 * the gestures, and SlideTo() hands back the value it reached, which later expectations compare
 * against. From there the tests follow such values through undo and redo, copy and paste, presets
 * tried and taken back, and presets saved. Saved presets are checked by loading their files again.
 */
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "WindowTest.h"
#include "look/filter/LookKeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

using EditingTest = WindowTest;

constexpr char kNeutralTitle[] = "Orvella Velumine 7 | Default | Factory Default";

TEST_F(EditingTest, AnEditReachesTheSelectionTheOtherControlAndTheTitle)
{
    Start();
    EXPECT_EQ(window->windowTitle(), kNeutralTitle);

    const int value = SlideTo(0.8);
    // Zero is also the untouched contrast, so the equalities below would prove nothing if the
    // gesture had not moved the slider.
    ASSERT_GT(value, 0);
    EXPECT_EQ(Contrast(0), value);
    EXPECT_EQ(Contrast(1), 0);
    EXPECT_EQ(ShownContrast(), value);
    EXPECT_EQ(window->windowTitle(), kNeutralTitle + QString(" (modified)"));
    EXPECT_EQ(UsageCounters()["ParamModified"], 1);
    EXPECT_FALSE(window->GetSavableParameters().Contains(Key::UnsavedChanges));

    ClickButton(*window, "Revert");
    EXPECT_EQ(Contrast(), 0);
    EXPECT_EQ(ShownContrast(), 0);
    EXPECT_EQ(window->windowTitle(), kNeutralTitle);
    // Revert is an undo step of its own: taking it back returns the edit, not the state before it.
    window->Undo();
    EXPECT_EQ(Contrast(), value);
}

TEST_F(EditingTest, AValueThatOnlyChoosesWhatThePreviewShowsModifiesNoLookButCountsAsAnEdit)
{
    Start();
    auto* mask = new IntSliderControl(Key::BokehPreviewMode, "Mask", {}, 0, 1, 0);
    mask->setParent(window->centralWidget());
    window->RegisterControl(mask);
    window->RegisterDisplayKey(Key::BokehPreviewMode);
    photos[0]->SetValue(Key::UnsavedChanges, false); // As once it is saved
    UsageCounters().clear();
    // The signal is emitted by hand, so the mode's code arrives whole although the control itself
    // ranges from 0 to 1.
    const auto hold = [&](FourCC mode) { emit mask->ValueChanged(Key::BokehPreviewMode, CodeToInt(mode)); };
    const QString named = "ParamModified:" + ParameterRegistry::NameOf(Key::BokehPreviewMode);

    // A press and a release, as the button sends them: no undo step between.
    hold(BokehPreviewMode::DepthMap);
    EXPECT_EQ(GetParamCode(photos[0]->GetRenderParams(), Key::BokehPreviewMode), BokehPreviewMode::DepthMap);
    hold(BokehPreviewMode::Picture);
    EXPECT_EQ(window->windowTitle(), kNeutralTitle);
    EXPECT_FALSE(photos[0]->GetBoolValue(Key::UnsavedChanges));
    EXPECT_FALSE(photos[0]->GetBoolValue(Key::SettingModified));
    EXPECT_FALSE(UsageCounters().contains("ParamModified"));
    // The value changed twice, but with no undo step between, both changes count once, and under
    // the key's own name instead of the general counter.
    EXPECT_EQ(UsageCounters().value(named), 1);

    // A gesture's undo step lets the next edit of any key be counted again.
    SlideTo(0.8);
    hold(BokehPreviewMode::DepthMap);
    EXPECT_EQ(UsageCounters().value(named), 2);
    EXPECT_EQ(UsageCounters().value("ParamModified"), 1);
}

TEST_F(EditingTest, EachImageHasAHistoryOfItsOwn)
{
    Start();
    // Braced initialisers run left to right, so indices 1 to 3 hold the three gestures in order
    // and index 0 the untouched state.
    const int steps[] = {0, SlideTo(0.6), SlideTo(0.8), SlideTo(0.2)};
    Press(Qt::Key_Right);
    EXPECT_EQ(ShownContrast(), 0);
    const int other = SlideTo(0.9);
    Press(Qt::Key_Left);

    // Three undos walk back from steps[3] to steps 2, 1 and 0; the fourth finds nothing left and
    // must change nothing.
    for (const int step : {2, 1, 0, 0}) {
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Contrast(), steps[step]);
        EXPECT_EQ(ShownContrast(), steps[step]);
    }
    EXPECT_EQ(window->windowTitle(), kNeutralTitle);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Contrast(), steps[1]);

    // An edit made after an undo drops the steps that could be redone, so the redo below has no
    // effect.
    const int branch = SlideTo(0.35);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Contrast(), branch);
    EXPECT_EQ(Contrast(1), other);

    // With both images selected, one undo takes back the last step of each: the first returns from
    // branch to steps[1], the second from other to 0.
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Contrast(0), steps[1]);
    EXPECT_EQ(Contrast(1), 0);
}

TEST_F(EditingTest, ALookIsCopiedAndPasted)
{
    Start();
    const int value = SlideTo(0.8);
    Press(Qt::Key_C, Qt::ControlModifier);
    Press(Qt::Key_Right);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Contrast(1), value);
    EXPECT_EQ(ShownContrast(), value);
}

TEST_F(EditingTest, ALookTriedUnderThePointerLeavesNoTraceEvenWhenTheWindowCloses)
{
    IndexFactoryPreset(WritePreset(Factory("Velumine"), "Film", "Hard", 55));
    Start();
    const int value = SlideTo(0.2);
    const MediaParams before = photos[0]->GetRenderParams();
    const QString title = window->windowTitle();
    // The state to return to has to be saved before the preset overwrites it.
    const auto tryPreset = [&] {
        window->SaveParameters();
        SettingsManager::Instance().ApplySetting(">/Film__Hard.f1s");
    };

    tryPreset();
    // While a preset is being tried, undo does nothing: the contrast stays at the preset's 55.
    window->Undo();
    EXPECT_EQ(Contrast(), 55);
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Hard");
    window->RestoreParameters();
    EXPECT_TRUE(ParametersEqual(photos[0]->GetRenderParams(), before));
    EXPECT_EQ(ShownContrast(), value);
    EXPECT_EQ(window->windowTitle(), title);

    // The preset is still being tried when the window closes, and the test does not restore the
    // parameters itself.
    tryPreset();
    Press(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(Closes());
    EXPECT_EQ(Contrast(), value);
}

TEST_F(EditingTest, ACancelledPresetSaveLeavesTheLookModified)
{
    Start();
    SlideTo(0.8);
    InNextDialog([](QWidget& dialog) { dialog.close(); });
    window->Save();
    EXPECT_TRUE(window->windowTitle().endsWith("(modified)"));
}

TEST_F(EditingTest, APresetSavedFromTheWindowKeepsTheTextsOfTheOtherLanguages)
{
    const QString mine = CurrentLocaleName();
    MediaParams set;
    set.SetValue(Key::FilterMode, FilterMode::ColorFilm);
    SetLanguageHeader(set, "de-de", {"Weich", "Bildnis", "Sanft"});
    SetSettingHeader(set, {"Soft", "Portrait", "Gentle"});
    ASSERT_TRUE(SaveSettingFile(set, Factory("Velumine/Portrait__Soft.f1s"), "Velumine"));
    IndexFactoryPreset(Factory("Velumine/Portrait__Soft.f1s"));
    Start();
    ASSERT_TRUE(SettingsManager::Instance().ApplySetting(">/Portrait__Soft.f1s"));
    SlideTo(0.8);

    // Each round saves under a new name, so both the first preset and the one derived from it can
    // be loaded and compared.
    for (const QString description : {"Warmer", "emptydesc"}) {
        InNextDialog([description](QWidget& dialog) {
            dialog.findChild<QLineEdit*>("nameEdit")->setText("Warm " + description);
            dialog.findChild<QLineEdit*>("newCategoryEdit")->setText("Mine");
            dialog.findChild<QTextEdit*>()->setPlainText(description);
            dialog.findChild<QPushButton*>("OKButton")->click();
        });
        window->Save();
        MediaParams saved;
        ASSERT_TRUE(LoadSettingFile(User("Velumine/Mine__Warm " + description + ".f1s"), saved));
        EXPECT_EQ(saved.GetValue(Key::NamesByLanguage).toMap(),
                  (QVariantMap{{mine, "Warm " + description}, {"de-de", "Weich"}}));
        EXPECT_EQ(saved.GetValue(Key::CategoriesByLanguage).toMap(),
                  (QVariantMap{{mine, "Mine"}, {"de-de", "Bildnis"}}));
        // The second look starts from the first, whose description the word keeps.
        EXPECT_EQ(saved.GetValue(Key::DescriptionsByLanguage).toMap(),
                  (QVariantMap{{mine, "Warmer"}, {"de-de", "Sanft"}}))
            << description.toStdString();
    }
}

} // namespace
