#pragma once

#include "FrameworkLib/params/Keys.h"

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

/// A parameter set: what every image, preset and render carries. A key that the set lacks reads as its registered
/// default. Copies are cheap and independent, so threads exchange copies; one object has no lock.
class MediaParams {
public:
    using ValueMap = QMap<FourCC, QVariant>;

    /// The stored value, else the registered default, else an invalid variant.
    QVariant GetValue(FourCC key) const;

    /// Stores the value as given, whatever type the key is registered with.
    void SetValue(FourCC key, const QVariant& value) { m_values.insert(key, value); }

    /// Stores a code, such as a filter mode, in the form in which it is saved: as an int.
    void SetValue(FourCC key, FourCC code);

    bool Contains(FourCC key) const { return m_values.contains(key); }
    bool IsEmpty() const { return m_values.isEmpty(); }
    void Remove(FourCC key) { m_values.remove(key); }

    /// Drops every value. The fields below stay.
    void Clear() { m_values.clear(); }

    /// The stored values, in ascending order of their keys.
    const ValueMap& Values() const { return m_values; }

    /// Writes the values of `other` over this set's. An empty `other` resets this set to the factory default's names.
    void MergeFrom(const MediaParams& other);

    /// Gives `set` the default of every registered key that it lacks, and returns a copy of the result.
    static MediaParams WithDefaults(MediaParams& set);

    /// The part of `set` that is saved: no transient keys and none of the other filter mode, but always the identity
    /// keys. `stripUserFlags` also drops `Key::IsUserSetting` and `Key::SettingModified`.
    static MediaParams PersistentCopy(const MediaParams& set, bool stripUserFlags);

    /// Whether `key` is one of the six that name a set (name, category, description) and say nothing of the look.
    static bool IsIdentityKey(FourCC key);

    // What the setting text said of itself, in a set that was read from one.
    QString setName;    ///< The application that wrote it, such as "Velumine 7".
    QString filterName; ///< The filter, or the panel, that it is meant for.
    double formatVersion = 0;
    bool valid = true; ///< Cleared when the text could not be read.

private:
    ValueMap m_values;
};

using MediaParamsPtr = std::shared_ptr<MediaParams>;

Q_DECLARE_METATYPE(MediaParams)
Q_DECLARE_METATYPE(MediaParamsPtr)

// `GetValue`, converted. A value that does not convert gives false, 0 or the empty text.
bool GetParamBool(const MediaParams& set, FourCC key);
int GetParamInt(const MediaParams& set, FourCC key);
double GetParamDouble(const MediaParams& set, FourCC key);
float GetParamFloat(const MediaParams& set, FourCC key);
QString GetParamText(const MediaParams& set, FourCC key);
FourCC GetParamCode(const MediaParams& set, FourCC key);

/// Whether both sets hold the same keys with equal values.
bool ParametersEqual(const MediaParams& a, const MediaParams& b);

/// A code as the int that parameter values and controls hold.
constexpr int CodeToInt(FourCC code)
{
    return static_cast<int>(code.Value());
}

/// The code that an int value stands for.
constexpr FourCC CodeFromInt(int value)
{
    return FourCC(static_cast<std::uint32_t>(value));
}

/// The code that `text` spells; the null code unless it is four Latin-1 characters.
FourCC StringToFourCharCode(const QString& text);
