/*
 * Reads look among the stored values first and then in the registry, so a set need only hold what
 * differs from the defaults. The registry also decides which keys a copy for saving keeps. The
 * typed getters all go through `GetValue` and so share that fallback.
 */
#include "FrameworkLib/params/MediaParams.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/Product.h"

#include <algorithm>
#include <array>

QVariant MediaParams::GetValue(FourCC key) const
{
    const auto stored = m_values.constFind(key);
    return stored != m_values.constEnd() ? *stored : ParameterRegistry::DefaultOf(key);
}

void MediaParams::SetValue(FourCC key, FourCC code)
{
    SetValue(key, CodeToInt(code));
}

void MediaParams::MergeFrom(const MediaParams& other)
{
    // The empty case replaces the whole map, so the set's old values are lost. It is tested first,
    // so an empty set merged with itself is reset too.
    if (other.IsEmpty())
        m_values = {{Key::SettingName, FactoryDefaultSettingName()}, {Key::SettingCategory, DefaultSettingName()}};
    else if (&other != this)
        m_values.insert(other.m_values);
}

MediaParams MediaParams::WithDefaults(MediaParams& set)
{
    // The defaults become stored values, so afterwards `Contains` no longer tells which keys were
    // set on purpose.
    for (const auto& [key, definition] : ParameterRegistry::Definitions()) {
        if (!set.Contains(key))
            set.SetValue(key, definition.defaultValue);
    }
    return set;
}

MediaParams MediaParams::PersistentCopy(const MediaParams& set, bool stripUserFlags)
{
    // Without a stored mode, `mode` is only the registered default, so the keys are then judged
    // without regard to mode. A key registered as saved for black and white alone is dropped from
    // a colour film set, but stays in a set without a mode.
    const bool hasMode = set.Contains(Key::FilterMode);
    const FourCC mode = GetParamCode(set, Key::FilterMode);

    MediaParams copy = set;
    for (const FourCC key : set.m_values.keys()) {
        const bool persistent =
            hasMode ? ParameterRegistry::IsPersistentForFilterMode(key, mode) : ParameterRegistry::IsPersistent(key);
        if (!persistent && !IsIdentityKey(key))
            copy.Remove(key);
    }
    if (stripUserFlags) {
        copy.Remove(Key::IsUserSetting);
        copy.Remove(Key::SettingModified);
    }
    return copy;
}

bool MediaParams::IsIdentityKey(FourCC key)
{
    static constexpr std::array kIdentityKeys{
        Key::NamesByLanguage, Key::CategoriesByLanguage, Key::DescriptionsByLanguage,
        Key::SettingCategory, Key::SettingName,          Key::SettingDescription};
    return std::ranges::find(kIdentityKeys, key) != kIdentityKeys.end();
}

bool GetParamBool(const MediaParams& set, FourCC key)
{
    return set.GetValue(key).toBool();
}

int GetParamInt(const MediaParams& set, FourCC key)
{
    return set.GetValue(key).toInt();
}

double GetParamDouble(const MediaParams& set, FourCC key)
{
    return set.GetValue(key).toDouble();
}

float GetParamFloat(const MediaParams& set, FourCC key)
{
    return static_cast<float>(GetParamDouble(set, key));
}

QString GetParamText(const MediaParams& set, FourCC key)
{
    return set.GetValue(key).toString();
}

FourCC GetParamCode(const MediaParams& set, FourCC key)
{
    return CodeFromInt(GetParamInt(set, key));
}

bool ParametersEqual(const MediaParams& a, const MediaParams& b)
{
    // Only stored values count: a set that stores a default differs from one that lacks the key,
    // although both read the same.
    return a.Values() == b.Values();
}

FourCC StringToFourCharCode(const QString& text)
{
    if (text.size() != 4)
        return {};

    std::uint32_t code = 0;
    for (const QChar character : text) {
        if (character.row() != 0)
            return {};
        // The first character ends up in the highest byte: "ABCD" gives 0x41424344.
        code = code << 8 | character.cell();
    }
    return FourCC(code);
}
