#pragma once

// The values in which the host records, reports and plays commands.

#include "ovlib/system/FourCC.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

struct ActionDescriptor;

/// One value of a named set of choices.
struct ActionEnumerated {
    FourCC type;
    FourCC value;
    bool operator==(const ActionEnumerated&) const = default;
};

struct ActionUnitFloat {
    FourCC unit;
    double value = 0;
};

/// Names a property of what follows it in a reference.
struct ActionProperty {
    FourCC key;
};

/// Picks something of a class: the class as such, one by its index, one by a choice, or a property.
struct ActionSelector {
    FourCC classId;
    std::variant<std::monostate, int, ActionEnumerated, ActionProperty> form{};
};

/// A path to something in the host, innermost first: "the second filter, of the target layer".
using ActionReference = std::vector<ActionSelector>;

/// A descriptor inside a descriptor.
struct ActionObject {
    FourCC classId;
    std::shared_ptr<const ActionDescriptor> contents;
};

using ActionList = std::vector<ActionObject>;

using ActionValue = std::variant<QString, double, std::int32_t, bool, ActionEnumerated, ActionUnitFloat,
                                 ActionReference, ActionObject, ActionList>;

/// Typed values by key.
struct ActionDescriptor : std::map<FourCC, ActionValue> {
    using map::map;

    /// The value under `key`, if there is one and it is a T.
    template <typename T>
    std::optional<T> Get(FourCC key) const
    {
        const auto entry = find(key);
        if (entry == end() || !std::holds_alternative<T>(entry->second))
            return std::nullopt;
        return std::get<T>(entry->second);
    }

    ActionObject AsObject(FourCC classId) const { return {classId, std::make_shared<ActionDescriptor>(*this)}; }
};
