#pragma once

#include "ovlib/system/FourCC.h"

#include <QString>
#include <QVariant>

#include <map>
#include <optional>

/// The numbers are `QVariant`'s.
enum class ParameterType { Unregistered = 0, Bool = 1, Int = 2, Double = 6, LanguageMap = 8, Text = 10 };

/// Whether a parameter is saved.
enum class Persistence { Saved, Transient };

/// The groups besides those of the filter modes.
namespace ParameterGroup {
/// What every filter has.
inline constexpr FourCC Base{};
/// A filter's parameters that all of its modes share.
inline constexpr FourCC AllModes{"FMAF"};
} // namespace ParameterGroup

/// The values that the controls of a numeric parameter offer.
struct ValueRange {
    double least = 0;
    double most = 0;
};

struct ParameterDefinition {
    ParameterType type = ParameterType::Unregistered;
    QVariant defaultValue;
    QString displayName; ///< In English; setting files carry it as a comment.
};

/// The process-wide table of parameter definitions. It is filled once at start-up, before any worker runs, and from
/// then on read from every thread without a lock.
class ParameterRegistry {
public:
    ParameterRegistry() = delete;

    /// Defines `key`, with the type of its default. Registering a key again replaces the definition and adds the key to
    /// that group as well.
    static void Register(FourCC key, const QVariant& defaultValue, const QString& displayName, FourCC group,
                         Persistence persistence = Persistence::Saved);

    static bool IsRegistered(FourCC key);
    static ParameterType TypeOf(FourCC key);
    /// Empty for an unregistered key.
    static QString NameOf(FourCC key);
    /// Invalid for an unregistered key.
    static QVariant DefaultOf(FourCC key);
    static const std::map<FourCC, ParameterDefinition>& Definitions();

    /// Files may hold any number; a value is brought into the key's range before anything uses it. Set once, at
    /// start-up, like the definitions.
    static void SetRange(FourCC key, ValueRange range);
    static std::optional<ValueRange> RangeOf(FourCC key);

    /// `value` within the key's range, when the key has one and the value is a number; otherwise `value`.
    static QVariant Bounded(FourCC key, const QVariant& value);

    /// Marks a text key whose value is made of numbers, such as a colour or a point. Read from a file, such a text is
    /// kept only when every number in it is finite. Set once, at start-up, like the definitions.
    static void SetHoldsNumbers(FourCC key);
    static bool HoldsNumbers(FourCC key);

    /// Whether `text`, read from a file for `key`, may be stored: not when a number in it is not finite (Qt reads
    /// "nan" and "inf" as numbers), where the key keeps the value that it has, as for any value that cannot be read.
    static bool IsReadableText(FourCC key, const QString& text);

    /// True unless some group has the key as transient.
    static bool IsPersistent(FourCC key);

    /// Whether a set in `mode` saves the key. Of a mode that has a group, only that group's and the shared keys are
    /// saved; of an unknown mode, all but the transient ones.
    static bool IsPersistentForFilterMode(FourCC key, FourCC mode);
};
