/*
 * Runs the dialogs that can bring in presets and passes the results on. Both functions rescan the
 * presets before they call the callback, so it finds the new ones in place. The first defers its
 * work by a timer and returns at once; the second blocks until its dialog ends.
 */
#include "UILib/window/WindowDialogs.h"

#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Preferences.h"
#include "UILib/preferences/PreferencesDialog.h"
#include "UILib/preferences/PresetImportDialog.h"
#include "UILib/window/WindowPlacement.h"
#include "UILib/window/consent/UsageConsent.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr auto kFirstQuestionsDelay = 200ms;

} // namespace

void AskFirstStartQuestions(QWidget& window, Analytics& usage, SettingsManager& presets,
                            std::function<void()> partialPresetsImported)
{
    // Counted from the window's construction, so that the building that follows takes up the delay instead of adding
    // to it. The questions come with the window shown, over it where it stays.
    QTimer::singleShot(kFirstQuestionsDelay, &window, [&window, &usage, &presets, partialPresetsImported] {
        WhenWindowPlaced(window, [&window, &usage, &presets, partialPresetsImported] {
            RequestPermissionForAnalytics(&window, usage);
            // The import runs only while the preference is unset, and a false result leaves the
            // presets and the callback untouched.
            if (!Pref::UserSettingsImported.Get() && RunPresetImport(&window)) {
                presets.scanForImportedSettings();
                partialPresetsImported();
            }
        });
    });
}

bool RunPreferences(QWidget& window, SettingsManager& presets, Analytics& usage,
                    const std::function<void()>& partialPresetsImported)
{
    PreferencesDialog dialog(&window, usage);
    // References suffice in these captures: exec() blocks, so the dialog and its connections end
    // before the arguments do.
    QObject::connect(&dialog, &PreferencesDialog::newUserSettingsAdded, &window, [&presets, &partialPresetsImported] {
        presets.scanForImportedSettings();
        partialPresetsImported();
    });
    QObject::connect(&dialog, &PreferencesDialog::UserFolderPathChanged, &presets,
                     &SettingsManager::OnUserFolderChanged);
    return dialog.exec() == QDialog::Accepted;
}
