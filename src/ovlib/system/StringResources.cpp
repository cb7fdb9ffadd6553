/*
 * Keeps numbered texts per bundle in one process-wide table, without a lock, and answers a failed
 * lookup with a fixed text.
 */
#include "ovlib/system/StringResources.h"

namespace {

auto& Bundles()
{
    static std::map<QString, std::map<int, QString>> bundles;
    return bundles;
}

} // namespace

void RegisterStringResources(const QString& bundleIdentifier, std::map<int, QString> texts)
{
    // Registering a bundle again replaces its whole table; the old and new texts are not merged.
    Bundles()[bundleIdentifier] = std::move(texts);
}

QString GetStringResource(int id, const QString& bundleIdentifier)
{
    const auto bundle = Bundles().find(bundleIdentifier);
    if (bundle == Bundles().end())
        return QStringLiteral("string not found");
    const auto text = bundle->second.find(id);
    return text == bundle->second.end() ? QStringLiteral("can't find") : text->second;
}
