#pragma once

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "look/filter/LookKeys.h"
#include "support/Files.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <QDir>

/// A fixture with empty factory and user folders of its own, and no stored preferences.
class PresetTest : public LookTest {
protected:
    PresetTest()
    {
        QDir(HomePath("presets")).removeRecursively();
        OpenPreferences().clear();
        Pref::UserFolder.Set(HomePath("presets/user"));
        OverrideSystemAppSupportFolder(HomePath("presets/factory"));
    }
    ~PresetTest() override { OverrideSystemAppSupportFolder({}); }

    /// A path in the product's folder of the factory or of the user.
    static QString Factory(const QString& path) { return HomePath("presets/factory/Orvella/Velumine 7/" + path); }
    static QString User(const QString& path) { return HomePath("presets/user/Orvella/Velumine 7/" + path); }

    /// Writes a preset that can be told by its contrast, and returns its path.
    static QString WritePreset(const QString& folder, const QString& category, const QString& name, int contrast = 0,
                               FourCC mode = FilterMode::ColorFilm, const QString& filterName = "Velumine")
    {
        MediaParams set;
        set.SetValue(Key::FilterMode, mode);
        set.SetValue(Key::Contrast, contrast);
        SetSettingHeader(set, {name, category, ""});
        const QString path = folder + '/' + MakeSettingFileName(category, name);
        EXPECT_TRUE(SaveSettingFile(set, path, filterName));
        return path;
    }

    /// -1 when the file cannot be read.
    static int ContrastIn(const QString& path)
    {
        MediaParams set;
        return LoadSettingFile(path, set) ? GetParamInt(set, Key::Contrast) : -1;
    }
};
