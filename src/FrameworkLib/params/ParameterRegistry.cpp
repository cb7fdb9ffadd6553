/*
 * Process-wide tables, filled by `Register`, `SetRange` and `SetHoldsNumbers` and then only looked
 * up. A key has one definition but can belong to several groups, and the groups decide whether it
 * is saved: `IsPersistent` looks through all of them, `IsPersistentForFilterMode` at the mode's
 * own and the shared ones. Ranges and number marks are kept apart from the definitions, so
 * registering a key again leaves them in place.
 */
#include "FrameworkLib/params/ParameterRegistry.h"

#include "FrameworkLib/params/NumberText.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

using KeysByGroup = std::map<FourCC, std::unordered_set<FourCC>>;

struct Tables {
    std::map<FourCC, ParameterDefinition> definitions;
    KeysByGroup transientKeys;
    // Holds the transient keys as well, so membership alone does not mean that a key is saved.
    KeysByGroup memberKeys;
    std::map<FourCC, ValueRange> ranges;
    std::unordered_set<FourCC> numberTexts;
};

/// Never destroyed: background services that are themselves static still read defaults while the process exits.
Tables& TheTables()
{
    static Tables& tables = *new Tables;
    return tables;
}

const ParameterDefinition& DefinitionOf(FourCC key)
{
    static const ParameterDefinition& unregistered = *new ParameterDefinition;
    const auto& definitions = TheTables().definitions;
    // Lookup uses `find`, since `operator[]` would insert missing keys and so write to a table
    // that threads read without a lock.
    const auto found = definitions.find(key);
    return found != definitions.end() ? found->second : unregistered;
}

bool Holds(const KeysByGroup& keys, FourCC group, FourCC key)
{
    const auto found = keys.find(group);
    return found != keys.end() && found->second.contains(key);
}

} // namespace

void ParameterRegistry::Register(FourCC key, const QVariant& defaultValue, const QString& displayName, FourCC group,
                                 Persistence persistence)
{
    Tables& tables = TheTables();
    // The default's own type becomes the parameter's type: a default of 1 makes an Int, 1.0 a
    // Double.
    tables.definitions[key] = {static_cast<ParameterType>(defaultValue.userType()), defaultValue, displayName};
    // The groups only grow: a key once transient in a group stays so, even when it is registered
    // there again as saved.
    tables.memberKeys[group].insert(key);
    if (persistence == Persistence::Transient)
        tables.transientKeys[group].insert(key);
}

bool ParameterRegistry::IsRegistered(FourCC key)
{
    return Definitions().contains(key);
}

ParameterType ParameterRegistry::TypeOf(FourCC key)
{
    return DefinitionOf(key).type;
}

QString ParameterRegistry::NameOf(FourCC key)
{
    return DefinitionOf(key).displayName;
}

QVariant ParameterRegistry::DefaultOf(FourCC key)
{
    return DefinitionOf(key).defaultValue;
}

const std::map<FourCC, ParameterDefinition>& ParameterRegistry::Definitions()
{
    return TheTables().definitions;
}

void ParameterRegistry::SetRange(FourCC key, ValueRange range)
{
    TheTables().ranges[key] = range;
}

std::optional<ValueRange> ParameterRegistry::RangeOf(FourCC key)
{
    const auto& ranges = TheTables().ranges;
    const auto found = ranges.find(key);
    return found != ranges.end() ? std::optional(found->second) : std::nullopt;
}

QVariant ParameterRegistry::Bounded(FourCC key, const QVariant& value)
{
    const std::optional<ValueRange> range = RangeOf(key);
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!range || !isNumber || (number >= range->least && number <= range->most))
        return value;

    // Needs `least` to be no greater than `most`. With a range of 0 to 100, 250 becomes 100, as an
    // int for an Int key and as a double for other types. A value already in range was returned
    // above with its type unchanged.
    const double bounded = std::clamp(number, range->least, range->most);
    return TypeOf(key) == ParameterType::Int ? QVariant(static_cast<int>(std::lround(bounded))) : QVariant(bounded);
}

void ParameterRegistry::SetHoldsNumbers(FourCC key)
{
    TheTables().numberTexts.insert(key);
}

bool ParameterRegistry::HoldsNumbers(FourCC key)
{
    return TheTables().numberTexts.contains(key);
}

bool ParameterRegistry::IsReadableText(FourCC key, const QString& text)
{
    // Keys without the mark take any text, so a setting may be named "inf".
    return !HoldsNumbers(key) || !HoldsNonFiniteNumber(text);
}

bool ParameterRegistry::IsPersistent(FourCC key)
{
    return std::ranges::none_of(TheTables().transientKeys,
                                [key](const auto& group) { return group.second.contains(key); });
}

bool ParameterRegistry::IsPersistentForFilterMode(FourCC key, FourCC mode)
{
    const Tables& tables = TheTables();
    if (Holds(tables.transientKeys, mode, key))
        return false;
    // The first shared group that holds the key settles the matter, so `AllModes` takes precedence
    // over `Base`, and the mode's own members are not consulted.
    for (const FourCC shared : {ParameterGroup::AllModes, ParameterGroup::Base}) {
        if (Holds(tables.memberKeys, shared, key))
            return !Holds(tables.transientKeys, shared, key);
    }
    // Only keys outside the shared groups get here. One registered as saved for colour film alone
    // is kept in that mode, dropped in another mode that has members, and kept in a mode that has
    // none.
    return !tables.memberKeys.contains(mode) || Holds(tables.memberKeys, mode, key);
}
