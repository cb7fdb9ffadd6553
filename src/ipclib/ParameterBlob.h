#pragma once

#include "ovlib/system/FourCC.h"

#include <QString>

#include <cstdint>
#include <map>
#include <span>
#include <variant>
#include <vector>

/// One setting. The index of the alternative is its type in a blob.
using SettingValue = std::variant<QString, double, std::int32_t, bool>;

/// Orders keys as signed numbers, as a blob does.
struct SettingKeyOrder {
    bool operator()(FourCC a, FourCC b) const
    {
        return static_cast<std::int32_t>(a.Value()) < static_cast<std::int32_t>(b.Value());
    }
};

/// The settings of a filter run, as they cross the link and as the image editor stores them.
using SettingsMap = std::map<FourCC, SettingValue, SettingKeyOrder>;

/// The blob of a map: for each entry a 32-bit key, a 32-bit payload length, a type byte and the payload.
std::vector<std::uint8_t> FlattenParameters(const SettingsMap& settings);

/// The entries of a blob, up to the first that is cut short or has an impossible length.
SettingsMap UnflattenParameters(std::span<const std::uint8_t> blob);
