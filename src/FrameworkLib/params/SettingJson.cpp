/*
 * Turns a parameter set into one flat JSON object and back. Each value is a member named by its
 * key's text, and one more member, "setting", carries the set, filter and version. Reading goes
 * member by member and takes the type of a value from ParameterRegistry rather than from the JSON,
 * which has a single number type. The values are stored before "setting" is looked at, so a false
 * result can leave a set that is already changed.
 */
#include "FrameworkLib/params/SettingJson.h"

#include "FrameworkLib/params/NumberText.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/Product.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// Text that does not parse, a number that FitsFloat refuses and a value such as null all give 0;
// true gives 1.
double ToNumber(const QJsonValue& value)
{
    if (value.isString())
        return ParseFiniteNumber(value.toString()).value_or(0);
    const double number = value.isBool() ? value.toBool() : value.toDouble();
    return FitsFloat(number) ? number : 0;
}

QVariant ToRegisteredType(FourCC key, const QJsonValue& value)
{
    switch (ParameterRegistry::TypeOf(key)) {
    case ParameterType::Int:
        // Rounding comes before the conversion, so the number 2.6 becomes 3 and not 2.
        return value.isString() ? value.toString().toInt() : TruncateToInt(std::round(ToNumber(value))).value_or(0);
    case ParameterType::Double:
        return ToNumber(value);
    default:
        return value.isDouble() ? value.toDouble() : value.toVariant();
    }
}

bool ReadSettingMember(const QJsonObject& setting, MediaParams& set)
{
    if (!setting.contains("set") || !setting.contains("filter") || !setting.contains("ovxml_version")) {
        set.valid = false;
        return false;
    }
    set.setName = setting["set"].toString();
    set.filterName = setting["filter"].toString();
    // WriteSettingJson writes the version as the text "1"; ToNumber takes that as well as a plain
    // number.
    set.formatVersion = ToNumber(setting["ovxml_version"]);
    return true;
}

/// A value as the text carries it: switches, numbers, texts and language maps as such, any other value by its text
/// form, or as null when it has none.
QJsonValue JsonValue(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QJsonObject texts;
        for (auto entry = map.begin(); entry != map.end(); ++entry)
            texts[entry.key()] = entry.value().toString();
        return texts;
    }
    default:
        return value.canConvert<QString>() ? QJsonValue(value.toString()) : QJsonValue();
    }
}

} // namespace

QByteArray WriteSettingJson(const MediaParams& set, const QString& filterName)
{
    QJsonObject root;
    for (auto entry = set.Values().begin(); entry != set.Values().end(); ++entry)
        root[entry.key().ToString()] = JsonValue(entry.value());
    root["setting"] = QJsonObject{{"set", ProductFolderName()}, {"filter", filterName}, {"ovxml_version", "1"}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool ReadSettingJson(const QByteArray& bytes, MediaParams& set)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return false;

    const QJsonObject root = document.object();
    for (auto member = root.begin(); member != root.end(); ++member) {
        const FourCC key = StringToFourCharCode(member.key());
        if (!key.IsNull() && ParameterRegistry::IsReadableText(key, member.value().toString()))
            set.SetValue(key, ToRegisteredType(key, member.value()));
    }
    // A text without "setting" is accepted; setName, filterName and formatVersion then keep what
    // they held.
    return !root.contains("setting") || ReadSettingMember(root["setting"].toObject(), set);
}
