/*
 * Keeps the name, category and description of a set in two forms: maps from language to text, and
 * single texts for the language in use. `kFields` pairs the two forms, so the loops treat the
 * three fields alike. `SetLanguageHeader` changes only the maps; `LocalizeSettingHeader` must
 * follow before the single texts show the change, as `SetSettingHeader` arranges.
 */
#include "FrameworkLib/params/SettingHeader.h"

#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Product.h"

#include <QCoreApplication>

namespace {

struct HeaderField {
    FourCC byLanguage;
    FourCC localized;
    // A pointer to member, so that one loop can read or fill whichever header text belongs to the
    // row.
    QString SettingHeader::*text;
};

constexpr HeaderField kFields[] = {
    {Key::NamesByLanguage, Key::SettingName, &SettingHeader::name},
    {Key::CategoriesByLanguage, Key::SettingCategory, &SettingHeader::category},
    {Key::DescriptionsByLanguage, Key::SettingDescription, &SettingHeader::description},
};

/// Without the registered default, whose entry would pass for a translation.
QVariantMap OwnMap(const MediaParams& set, FourCC key)
{
    return set.Values().value(key).toMap();
}

QString TextIn(const QString& language, const MediaParams& set, FourCC byLanguage)
{
    // Unlike `OwnMap`, this falls back to the registered default when the set lacks the map.
    return set.GetValue(byLanguage).toMap().value(language).toString();
}

QString LocalizedText(const MediaParams& set, FourCC byLanguage, FourCC localized)
{
    const QString text = TextIn(CurrentLocaleName(), set, byLanguage);
    return text.isEmpty() ? GetParamText(set, localized) : text;
}

} // namespace

std::optional<SettingHeader> GetSettingHeader(const MediaParams& set, const QString& filterName)
{
    // An empty `filterName` accepts a set for any filter.
    if (!set.valid || set.setName != ProductFolderName() || (!filterName.isEmpty() && set.filterName != filterName))
        return std::nullopt;

    SettingHeader header;
    for (const HeaderField& field : kFields) {
        // All three maps must be stored and filled; a set without descriptions, for instance, has
        // no header.
        if (OwnMap(set, field.byLanguage).isEmpty())
            return std::nullopt;
        // Takes the single text as it stands, so the set should have been localized beforehand.
        header.*field.text = GetParamText(set, field.localized);
    }
    return header;
}

void SetSettingHeader(MediaParams& set, const SettingHeader& header)
{
    SetLanguageHeader(set, CurrentLocaleName(), header);
    LocalizeSettingHeader(set);
}

void SetLanguageHeader(MediaParams& set, const QString& language, const SettingHeader& header)
{
    for (const HeaderField& field : kFields) {
        QVariantMap texts = OwnMap(set, field.byLanguage);
        set.Remove(field.byLanguage); // Leaves `texts` the only owner, so that adding to it copies nothing.
        texts[language] = header.*field.text;
        set.SetValue(field.byLanguage, texts);
    }
}

bool LocalizeSettingHeader(MediaParams& set)
{
    const QVariantMap names = set.GetValue(Key::NamesByLanguage).toMap();
    // Without names, the name and category are emptied so that no old text lingers; the
    // description is left alone.
    if (names.isEmpty()) {
        set.SetValue(Key::SettingName, QString());
        set.SetValue(Key::SettingCategory, QString());
        return false;
    }

    // The names alone choose the language for all three fields, which keeps them from mixing
    // languages. With names in "de" and "fr", a user of "it" and no fallback entry, the first key
    // in sorted order, "de", is taken. A field without text in that language becomes empty.
    QString language = CurrentLocaleName();
    if (!names.contains(language))
        language = names.contains(kFallbackLocaleName) ? kFallbackLocaleName : names.firstKey();
    for (const HeaderField& field : kFields)
        set.SetValue(field.localized, TextIn(language, set, field.byLanguage));
    return true;
}

QString LocalizedName(const MediaParams& set)
{
    return LocalizedText(set, Key::NamesByLanguage, Key::SettingName);
}

QString LocalizedCategory(const MediaParams& set)
{
    return LocalizedText(set, Key::CategoriesByLanguage, Key::SettingCategory);
}

QString SettingDisplayName(const QString& separator, const MediaParams& set)
{
    const QString joint = ' ' + separator + ' ';

    QString setting = GetParamText(set, Key::SettingName);
    if (set.Contains(Key::FilterMode)) {
        const QString category = LocalizedCategory(set);
        // An empty category brings no separator. With "-" as separator, "Film" and "Warm" give
        // "Film - Warm", and the product name and version go in front at the end.
        setting = (category.isEmpty() ? category : category + joint) + LocalizedName(set);
    }
    // Tested before the suffix is added, so a set without a name does not show up as merely
    // modified.
    if (setting.isEmpty())
        return {};
    if (GetParamBool(set, Key::SettingModified))
        setting += QCoreApplication::translate("Filter", " (modified)");
    return ProductNameAndVersion() + joint + setting;
}
