/*
 * Streams once through the XML of a setting and writes what it recognises into a set that already
 * holds the acceptable keys. The root element gives the filter name, `lang` elements go to
 * `ReadLanguageElement`, and `param` elements go through `ReadParamElement` to `StoreValue`, which
 * converts by registered type. Values are stored as they are met, so a false result can leave the
 * set partly changed. Messages are appended to `errors`, and a true result can come with some.
 */
#include "FrameworkLib/params/LegacySettingReader.h"

#include "FrameworkLib/params/NumberText.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingXml.h"
#include "FrameworkLib/product/Locale.h"

#include <QXmlStreamReader>

namespace {

/// Texts without a format version carry one name and category, on the root.
void ReadUnversionedHeader(const QXmlStreamAttributes& attributes, MediaParams& set)
{
    for (const auto& [key, attribute] :
         {std::pair{Key::NamesByLanguage, "name"}, std::pair{Key::CategoriesByLanguage, "category"}}) {
        // Starts from the map in force, so that entries for other languages survive and only the
        // user's language is replaced.
        QVariantMap texts = set.GetValue(key).toMap();
        texts[CurrentLocaleName()] = attributes.value(attribute).toString();
        set.SetValue(key, texts);
    }
}

/// Messages name a key as the signed number that it is to the previous version.
QString KeyNumber(FourCC key)
{
    return QString::number(static_cast<std::int32_t>(key.Value()));
}

bool StoreValue(FourCC key, const QString& text, MediaParams& set, QString& errors)
{
    const auto storeNumber = [&](const auto& number, const QString& typeName) {
        if (number)
            set.SetValue(key, *number);
        else
            errors += QString("could not convert \"%1\" to %2 for key %3\n").arg(text, typeName, KeyNumber(key));
        return number.has_value();
    };

    // The registered type decides the conversion, so an Int key turns "3.9" into 3, while text
    // that spells no number ends the whole reading.
    switch (ParameterRegistry::TypeOf(key)) {
    case ParameterType::Int:
        return storeNumber(ParseTruncatedInt(text), "int");
    case ParameterType::Double:
        return storeNumber(ParseFiniteNumber(text), "double");
    case ParameterType::Bool:
        // Qt takes "0" and "false" for false and other non-empty text for true, so this conversion
        // cannot fail.
        set.SetValue(key, QVariant(text).toBool());
        return true;
    case ParameterType::Text:
        // A colour or point with a number that is not finite keeps the key's value; reading goes on.
        if (ParameterRegistry::IsReadableText(key, text))
            set.SetValue(key, text);
        return true;
    // Language maps and unregistered keys are passed over without a message.
    default:
        return true;
    }
}

bool ReadParamElement(QXmlStreamReader& xml, MediaParams& set, QString& errors)
{
    // The file spells the key as an unsigned decimal number; one with a minus sign is refused.
    const QString keyText = xml.attributes().value("keyid").toString();
    bool isNumber = false;
    const FourCC key(keyText.toUInt(&isNumber));
    if (!isNumber) {
        errors += QString("keyid \"%1\" was not a number\n").arg(keyText);
        return false;
    }
    // An unknown key leaves a message but returns true, so the parameters after it are still read.
    if (!set.Contains(key)) {
        errors += QString("keyid %1 does not exist in the new settings\n").arg(KeyNumber(key));
        return true;
    }

    xml.readNext();
    // An element without content keeps the value that the set has.
    if (xml.isEndElement())
        return true;
    // The text must come first in the element: a comment or child element before it ends the
    // reading.
    if (!xml.isCharacters()) {
        errors += QString("There were no characters for keyid \"%1\" \n").arg(keyText);
        return false;
    }
    return StoreValue(key, xml.text().toString(), set, errors);
}

} // namespace

bool ReadLegacySettingXml(const QString& text, QString& filterName, MediaParams& set, QString& errors)
{
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("setting")) {
            filterName = attributes.value("filter").toString();
            // A version that is missing, unreadable or zero counts as none.
            if (ParseFiniteNumber(attributes.value("ovxml_version").toString()).value_or(0) == 0)
                ReadUnversionedHeader(attributes, set);
        } else if (xml.name() == QLatin1String("lang")) {
            ReadLanguageElement(attributes, set);
        } else if (xml.name() == QLatin1String("param") && !ReadParamElement(xml, set, errors)) {
            return false;
        }
    }
    if (xml.hasError())
        errors += "Error found while trying to read setting\n";
    return !xml.hasError();
}
