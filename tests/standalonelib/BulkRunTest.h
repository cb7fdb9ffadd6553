/*
 * Saves looks as preset files, starts the built program with a bulk argument, and lists the files
 * of a folder, all within the test's home folder.
 */
#pragma once

#include "FrameworkLib/params/SettingFile.h"
#include "look/filter/LookKeys.h"
#include "support/MediaLibraryTest.h"
#include "support/ProgramRun.h"

#include <QDir>

/// Bulk runs of the shipped program in the test's home folder.
class BulkRunTest : public MediaLibraryTest {
protected:
    static void SavePreset(const QString& folder, const QString& name, MediaParams set)
    {
        set.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", name}});
        set.SetValue(Key::CategoriesByLanguage, QVariantMap{{"en-us", "Film"}});
        // ASSERT_TRUE leaves only this helper, so the calling test goes on after a failed save.
        ASSERT_TRUE(SaveSettingFile(set, HomePath(folder + '/' + name + ".f1s"), "Velumine"));
    }

    static MediaParams Look(FourCC mode, int vignette = 0)
    {
        MediaParams set;
        set.SetValue(Key::FilterMode, mode);
        // With 0 the vignette key stays unset rather than being stored as zero.
        if (vignette != 0)
            set.SetValue(Key::VignetteAmount, vignette);
        return set;
    }

    static ProgramRun Bulk(const QString& fields) { return RunProgram(BuildPath("bin/velumine"), {"-bulk=" + fields}); }
    static QStringList Files(const QString& folder) { return QDir(HomePath(folder)).entryList(QDir::Files); }
};
