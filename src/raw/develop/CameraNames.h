#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

/// Whether `text` contains one of `names`, which are separated by '|'.
constexpr bool ContainsAnyName(std::string_view text, std::string_view names)
{
    const std::size_t end = names.find('|');
    return text.find(names.substr(0, end)) != std::string_view::npos ||
           (end != std::string_view::npos && ContainsAnyName(text, names.substr(end + 1)));
}

/// False when either is empty.
inline bool ContainsIgnoringCase(std::string_view text, std::string_view pattern)
{
    const auto same = [](unsigned char a, unsigned char b) { return std::toupper(a) == std::toupper(b); };
    return !pattern.empty() &&
           std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), same) != text.end();
}
