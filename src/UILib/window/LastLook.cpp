/*
 * Writes the accepted look as XML into a preference and parses it back in a later plug-in run
 * whose host stored no parameters.
 */
#include "UILib/window/LastLook.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/IHostAdapter.h"
#include "FrameworkLib/product/Preferences.h"

namespace {

constexpr Preference<QString> kLastUsed{"FilterDialog/Velumine/last used"};
constexpr Preference<QString> kLastMode{"FilterDialog/Last Mode"};

} // namespace

void SaveLastLook(const MediaParams& set, SettingsManager& presets)
{
    kLastMode.Set(TheGeneralFilter->filter->LastModeText(GetParamCode(set, Key::FilterMode)));
    kLastUsed.Set(SerializeSetting(set, SettingFormat::Xml));
    presets.SaveRecentlyUsed();
}

MediaParams ResumeLastLook(const DBManager& library)
{
    if (CurrentHostKind() != HostKind::PlugIn || CurrentHostAdapter()->HasStoredParameters())
        return {};
    MediaParams set;
    if (!MediaParamsFromText(kLastUsed.Get(), SettingFormat::Xml, set))
        return {};

    // In an empty library value(0) gives a null pointer, so the picture is skipped, but the parsed
    // set is still returned.
    if (const MediaItemPtr image = library.GetItems(ItemType::Image, 1).value(0)) {
        // The picture gets what WithDefaults makes of the set; the caller gets the set as parsed.
        image->SetRenderParams(MediaParams::WithDefaults(set), false);
        image->SetValue(Key::UnsavedChanges, true);
    }
    return set;
}
