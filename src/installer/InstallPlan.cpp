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

bool InstallPlan::NeedsRights() const
{
    return !std::ranges::all_of(items, MayChange, &Item::destination) || !std::ranges::all_of(obsolete, MayChange);
}

QByteArray InstallPlan::ToJson() const
{
    QJsonArray list;
    for (const Item& item : items) {
        list << QJsonObject{{"source", item.source},
                            {"destination", item.destination},
                            {"content", QString::fromLatin1(item.content.toBase64())}};
    }
    return QJsonDocument({{"items", list},
                          {"obsolete", QJsonArray::fromStringList(obsolete)},
                          {"owner", qint64{owner}},
                          {"group", qint64{group}}})
        .toJson();
}

std::optional<InstallPlan> InstallPlan::FromJson(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    InstallPlan plan;
    plan.owner = document["owner"].toVariant().toUInt();
    plan.group = document["group"].toVariant().toUInt();
    plan.obsolete = document["obsolete"].toVariant().toStringList();
    for (const QJsonValue item : document["items"].toArray()) {
        plan.items.push_back({item["source"].toString(), item["destination"].toString(),
                              QByteArray::fromBase64(item["content"].toString().toLatin1())});
    }

    const auto isSound = [](const Item& item) {
        return IsPlainPath(item.destination) && (item.source.isEmpty() || IsPlainPath(item.source));
    };
    if (!document.isObject() || !std::ranges::all_of(plan.items, isSound) ||
        !std::ranges::all_of(plan.obsolete, IsPlainPath))
        return std::nullopt;
    return plan;
}
