/*
 * Puts both text forms behind one pair of calls, XML or JSON by `format`. Writing serialises a
 * persistent copy; reading parses, then bounds the values, then picks the names, and succeeds only
 * if the set ends up with a name.
 */
#include "FrameworkLib/params/SettingText.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/params/SettingJson.h"
#include "FrameworkLib/params/SettingXml.h"

QString SerializeSetting(const MediaParams& set, SettingFormat format, bool stripUserFlags, const QString& filterName)
{
    const MediaParams saved = MediaParams::PersistentCopy(set, stripUserFlags);
    return QString::fromUtf8(format == SettingFormat::Xml ? WriteSettingXml(saved, filterName)
                                                          : WriteSettingJson(saved, filterName));
}

void BoundToRanges(MediaParams& set)
{
    // A copy, since SetValue changes the set's own map while the loop runs.
    const auto values = set.Values();
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        if (const QVariant bounded = ParameterRegistry::Bounded(entry.key(), entry.value()); bounded != entry.value())
            set.SetValue(entry.key(), bounded);
    }
}

bool ParseSetting(const QByteArray& bytes, SettingFormat format, MediaParams& set)
{
    const bool read = format == SettingFormat::Xml ? ReadSettingXml(bytes, set) : ReadSettingJson(bytes, set);
    // Runs even after a failed read, because the JSON reader may have stored values by then.
    BoundToRanges(set);
    const bool named = LocalizeSettingHeader(set);
    if (!read || !named)
        set.valid = false;
    return read && named;
}

bool MediaParamsFromText(const QString& text, SettingFormat format, MediaParams& set)
{
    return ParseSetting(text.toUtf8(), format, set);
}
