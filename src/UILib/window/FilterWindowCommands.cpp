#include "UILib/window/FilterWindow.h"

#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/preferences/PreferencesDialog.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/window/FilterWindowPrivate.h"
#include "UILib/window/panes/ButtonRow.h"

#include <QAction>
#include <QPushButton>
#include <QScopedValueRollback>

#include <functional>
#include <vector>

// Commands of the menus and keys that reach beyond the current look: the help page, the preferences, and the
// metadata fields of the selected images.

namespace {

/// Disables buttons and actions for as long as it lives, then gives each the state it had.
class DisabledMeanwhile {
public:
    DisabledMeanwhile() = default;
    DisabledMeanwhile(const DisabledMeanwhile&) = delete;
    DisabledMeanwhile& operator=(const DisabledMeanwhile&) = delete;
    ~DisabledMeanwhile()
    {
        for (const auto& restore : m_restore)
            restore();
    }

    template <class Item>
    void Add(Item* item)
    {
        if (!item)
            return;
        m_restore.push_back([item, wasEnabled = item->isEnabled()] { item->setEnabled(wasEnabled); });
        item->setEnabled(false);
    }

private:
    std::vector<std::function<void()>> m_restore;
};

} // namespace

void FilterWindow::Help()
{
    CountUsageEvent("HelpInvoked");
    const QScopedValueRollback busy(d->busy, true);

    // Nothing that ends the run is offered while the page opens, or while the message that it could not is read.
    DisabledMeanwhile ending;
    for (QPushButton* button : d->frame->buttons->EndingButtons())
        ending.Add(button);
    ending.Add(d->menus->ExportAction());
    OpenWebPage(this, WebAddress::Documentation);
}

void FilterWindow::ShowPreferences()
{
    CountUsageEvent("PreferencesInvoked");
    PreferencesDialog dialog(this, d->services.usage);
    connect(&dialog, &PreferencesDialog::newUserSettingsAdded, this, &FilterWindow::OnPresetsImported);
    connect(&dialog, &PreferencesDialog::UserFolderPathChanged, &SettingsManager::Instance(),
            &SettingsManager::OnUserFolderChanged);
    if (dialog.exec() == QDialog::Accepted)
        OnPreferencesChanged();
    d->keys.ReadToolTipPreference();
    d->frame->presetPanel->ReadHoverPreviewSetting();
}

void FilterWindow::OnPresetsImported()
{
    SettingsManager::Instance().scanForImportedSettings();
    scanForImportedPartialPresets();
}
