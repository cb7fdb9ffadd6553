/*
 * Supplies what a filter does unless it overrides it: display names, default values, the reduction
 * of a set for the host and the base parameters. The registry has to be filled before
 * `FillWithDefaults` or `KeepModeKeys` is of use, since both go by what it holds. Display names
 * come together in `SettingDisplayName`, which asks the virtual name and state methods for a set
 * with a mode, so overriding one of those changes the window's and the layer's text as well.
 */
#include "FrameworkLib/params/Filter.h"

#include "FrameworkLib/params/EditingSessionLink.h"
#include "FrameworkLib/params/LegacySettingReader.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Product.h"

#include <QCoreApplication>

namespace {

constexpr int kProcessVersion = 201412;

/// The language of the default names: the user's where the product is translated.
QString DefaultNameLanguage()
{
    // Matched by prefix and without regard to case, so "ja-JP" passes and is returned in its own
    // spelling.
    const QString language = CurrentLocaleName();
    const bool translated = language.startsWith(kFallbackLocaleName, Qt::CaseInsensitive) ||
                            language.startsWith("ja-jp", Qt::CaseInsensitive);
    return translated ? language : kFallbackLocaleName;
}

// The three plain name texts are registered as `Transient`, so they are listed here rather than
// left to the registry's answer.
bool IsStoredByHost(FourCC key, FourCC mode)
{
    return key == Key::SettingName || key == Key::SettingCategory || key == Key::SettingDescription ||
           ParameterRegistry::IsPersistentForFilterMode(key, mode);
}

} // namespace

// Ignores the mode: one set serves them all. The filter owns it, so the pointer is good only while
// the filter lives.
MediaParams* Filter::CurrentParams(FourCC)
{
    return &m_currentParams;
}

void Filter::SetCategory(const QString&, FourCC) {}
void Filter::SetName(const QString&, FourCC) {}
void Filter::SetModified(bool, FourCC) {}
void Filter::SetUserSetting(bool, FourCC) {}

QString Filter::LocalizedCategory(const MediaParams& set, FourCC) const
{
    // The leading `::` reaches the free function; without it the name would find this member.
    return ::LocalizedCategory(set);
}

QString Filter::LocalizedName(const MediaParams& set, FourCC) const
{
    return ::LocalizedName(set);
}

bool Filter::IsSettingModified(const MediaParams& set, FourCC) const
{
    return GetParamBool(set, Key::SettingModified);
}

bool Filter::IsUserSetting(const MediaParams& set, FourCC) const
{
    return GetParamBool(set, Key::IsUserSetting);
}

QString Filter::SettingDisplayName(const QString& separator, const MediaParams& set) const
{
    const QString joint = ' ' + separator + ' ';

    QString setting = GetParamText(set, Key::SettingName);
    bool modified = GetParamBool(set, Key::SettingModified);
    // Only a set with a mode gets its category and localized name; otherwise the plain setting
    // name stands alone.
    if (set.Contains(Key::FilterMode)) {
        const FourCC mode = GetParamCode(set, Key::FilterMode);
        const QString category = LocalizedCategory(set, mode);
        // An empty category also drops the joint, so the text does not begin with a separator.
        setting = (category.isEmpty() ? category : category + joint) + LocalizedName(set, mode);
        modified = IsSettingModified(set, mode);
    }
    if (setting.isEmpty())
        return {};
    if (modified)
        setting += QCoreApplication::translate("Filter", " (modified)");
    return ProductNameAndVersion() + joint + setting;
}

QString Filter::WindowSettingDisplayName(const QString& separator) const
{
    // Either the link itself or the window behind it may be absent; both cases give an empty text.
    const IEditingSession* window = m_session ? m_session->Get() : nullptr;
    return window ? SettingDisplayName(separator, window->CurrentParameters()) : QString();
}

QString Filter::DashedSettingDisplayName(const MediaParams& set) const
{
    return SettingDisplayName("-", set);
}

// The empty answer means that `HasKnownFilterMode` accepts no mode of a filter that does not
// override this.
QString Filter::ModeName(FourCC) const
{
    return {};
}

QString Filter::LastModeText(FourCC) const
{
    return FilterName();
}

NewLayerKind Filter::NewLayerMode(FourCC, const MediaParams&) const
{
    return NewLayerKind::NotOffered;
}

// Overwrites the values of registered keys that `set` already holds, so call it before reading a
// setting into the set, not after.
void Filter::FillWithDefaults(MediaParams& set) const
{
    for (const auto& [key, definition] : ParameterRegistry::Definitions())
        set.SetValue(key, definition.defaultValue);
}

void Filter::KeepModeKeys(MediaParams& set)
{
    if (!set.Contains(Key::FilterMode))
        return;

    // Read before filtering, because whether a key is kept depends on the mode.
    const FourCC mode = GetParamCode(set, Key::FilterMode);
    MediaParams kept;
    for (const FourCC key : set.Values().keys()) {
        if (IsStoredByHost(key, mode))
            kept.SetValue(key, set.GetValue(key));
    }
    set = kept;
}

bool Filter::ReadSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const
{
    return ReadLegacySettingXml(text, filterName, set, errors);
}

bool Filter::ReadBaseSettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors) const
{
    // The qualified call bypasses virtual dispatch, so an override of `ReadSettingXml` can fall
    // back on this method without calling itself again.
    return Filter::ReadSettingXml(text, filterName, set, errors);
}

void Filter::UpgradeNaming(MediaParams&) const {}

void Filter::RegisterBaseParameters()
{
    using enum Persistence;
    const auto add = [](FourCC key, const QVariant& defaultValue, const char* name, Persistence persistence) {
        ParameterRegistry::Register(key, defaultValue, name, ParameterGroup::Base, persistence);
    };
    // The language is looked up while registering, so a later change of locale does not alter
    // these defaults.
    const auto byLanguage = [](const QString& text) { return QVariantMap{{DefaultNameLanguage(), text}}; };

    // Asked with an empty mode and an empty set, since no setting exists yet. An override of
    // `NewLayerMode` has to cope with both, and its answer here decides whether the layer
    // parameters exist at all.
    if (NewLayerMode({}, {}) != NewLayerKind::NotOffered) {
        add(Key::CreateNewLayer, 1, "Create New Layer", Transient);
        if (HasOutputIntensity())
            ParameterRegistry::Register(Key::BaseOutputIntensity, 100, "Output Intensity", ParameterGroup::AllModes);
    }
    add(Key::SuppressFinalRendering, false, "Suppress final rendering", Transient);
    add(Key::SettingName, FactoryDefaultSettingName(), "Setting Name", Transient);
    add(Key::SettingCategory, DefaultSettingName(), "Setting Category", Transient);
    add(Key::SettingDescription, "", "Setting Description", Transient);
    add(Key::IsUserSetting, false, "Is a User Setting", Saved);
    add(Key::SettingModified, false, "Setting has been modified", Saved);
    add(Key::NamesByLanguage, byLanguage(FactoryDefaultSettingName()), "Multi-language Setting Name", Transient);
    add(Key::CategoriesByLanguage, byLanguage(DefaultSettingName()), "Multi-language Category Name", Transient);
    add(Key::DescriptionsByLanguage, byLanguage(""), "Multi-language Description", Transient);
    add(Key::RandomSeed, 1, "Random Seed", Saved);
    add(Key::InputOrientation, 0, "Input Orientation", Transient);
    add(Key::ProcessVersion, kProcessVersion, "Process Version", Saved);
}
