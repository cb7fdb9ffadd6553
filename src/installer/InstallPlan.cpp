#include "installer/InstallPlan.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

bool MayChange(const QString& path)
{
    // Moving a folder aside takes the right to write to it.
    if (const QFileInfo item(path); item.isDir() && !item.isWritable())
        return false;

    QFileInfo folder(QFileInfo(path).path());
    while (!folder.exists() && !folder.isRoot())
        folder.setFile(folder.path());
    return folder.isWritable();
}

bool IsPlainPath(const QString& path)
{
    return path.startsWith('/') && path != "/" && path == QDir::cleanPath(path);
}

} // namespace

int InstallPlan::HostOf(const QString& obsoletePath) const
{
    const auto folder = std::ranges::find_if(
        plugInFolders, [&](const QString& folder) { return obsoletePath.startsWith(folder + '/'); });
    return folder == plugInFolders.end() ? kEveryHost : int(folder - plugInFolders.begin());
}

bool InstallPlan::NeedsRights() const
{
    return !std::ranges::all_of(items, MayChange, &Item::destination) || !std::ranges::all_of(obsolete, MayChange);
}

QByteArray InstallPlan::ToJson() const
{
    QJsonArray list;
    for (const Item& item : items)
        list << QJsonObject{{"destination", item.destination}, {"host", item.host}};
    return QJsonDocument({{"prefix", prefix},
                          {"plugInFolders", QJsonArray::fromStringList(plugInFolders)},
                          {"items", list},
                          {"obsolete", QJsonArray::fromStringList(obsolete)}})
        .toJson();
}

std::optional<InstallPlan> InstallPlan::FromJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    InstallPlan plan;
    plan.prefix = document["prefix"].toString();
    plan.plugInFolders = document["plugInFolders"].toVariant().toStringList();
    plan.obsolete = document["obsolete"].toVariant().toStringList();
    for (const QJsonValue item : document["items"].toArray())
        plan.items.push_back({{}, item["destination"].toString(), {}, item["host"].toInt(kEveryHost)});

    if (!document.isObject() || !IsPlainPath(plan.prefix) || !std::ranges::all_of(plan.plugInFolders, IsPlainPath) ||
        !std::ranges::all_of(plan.items, IsPlainPath, &Item::destination) ||
        !std::ranges::all_of(plan.obsolete, IsPlainPath))
        return std::nullopt;
    return plan;
}
