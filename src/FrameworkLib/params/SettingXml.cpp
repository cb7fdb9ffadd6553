/*
 * Writes a parameter set as a "setting" element that holds "languages" and "parameters", and reads
 * it back in a single pass. The reader reacts to the start of "param", "lang" and "setting"
 * elements wherever they stand, so their order does not matter. ParameterRegistry decides how the
 * text of a value is read, and language maps are taken from "lang" elements only. Errors collect
 * in the stream reader, and ReadSettingXml looks at them once, after the loop.
 */
#include "FrameworkLib/params/SettingXml.h"

#include "FrameworkLib/params/NumberText.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Product.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The gaps between the ranges leave out the surrogates, U+FFFE and U+FFFF. XmlText passes single
// UTF-16 units, so it never reaches the last range; it copies complete pairs without asking.
bool IsXmlCharacter(char32_t code)
{
    return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// XML has no form for some characters (most controls, U+FFFE, U+FFFF) and UTF-8 none for a surrogate without its
/// partner; written as they are, they make a file that cannot be read back. Each becomes U+FFFD.
QString XmlText(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // A complete pair is one character and is copied whole, with `++i` stepping over its
        // second half. The length is tested first, so that a high surrogate at the very end is not
        // followed by a read past the text.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe.append(unit).append(text[++i]);
        } else if (unit.isSurrogate() || !IsXmlCharacter(unit.unicode())) {
            safe.append(QChar::ReplacementCharacter);
        } else {
            safe.append(unit);
        }
    }
    return safe;
}

QString ValueText(const QVariant& value)
{
    // With 15 significant digits 0.1 is written as "0.1"; 17 would give "0.10000000000000001".
    constexpr int kDigits = 15;
    return value.userType() == QMetaType::Double ? QString::number(value.toDouble(), 'g', kDigits)
                                                 : XmlText(value.toString());
}

void WriteLanguages(QXmlStreamWriter& xml, const MediaParams& set)
{
    const QVariantMap names = set.Values().value(Key::NamesByLanguage).toMap();
    const QVariantMap categories = set.Values().value(Key::CategoriesByLanguage).toMap();
    const QVariantMap descriptions = set.Values().value(Key::DescriptionsByLanguage).toMap();

    xml.writeStartElement("languages");
    // The map of names decides which languages are written. A language without a category or
    // description gets an empty attribute, and one that has only those is left out.
    for (const QString& language : names.keys()) {
        xml.writeEmptyElement("lang");
        // Replaced in a copy ("en-US" becomes "en_US"), because `language` is still needed as the
        // key of the three maps.
        xml.writeAttribute("locale", XmlText(QString(language).replace('-', '_')));
        xml.writeAttribute("name", XmlText(names[language].toString()));
        xml.writeAttribute("category", XmlText(categories[language].toString()));
        xml.writeAttribute("desc", XmlText(descriptions[language].toString()));
    }
    xml.writeEndElement();
}

void WriteParameter(QXmlStreamWriter& xml, FourCC key, const QVariant& value)
{
    if (MediaParams::IsIdentityKey(key))
        return;
    // The name stands before the element and not inside it: ReadParamElement looks only at the
    // token right after the start tag, and a comment there would hide the value.
    if (const QString name = ParameterRegistry::NameOf(key); !name.isEmpty())
        xml.writeComment(name);
    xml.writeStartElement("param");
    // Unsigned, as every reader takes it: a key with its top bit set, written as a negative number, would make the
    // whole text unreadable.
    xml.writeAttribute("keyid", QString::number(key.Value()));
    xml.writeCharacters(ValueText(value));
    xml.writeEndElement();
}

/// In the order of the keys as signed numbers: those with the top bit set, which no registered key has but a set
/// read from the library's JSON may hold, come first.
void WriteParameters(QXmlStreamWriter& xml, const MediaParams& set)
{
    const MediaParams::ValueMap& values = set.Values();
    // The map sorts its keys as unsigned numbers, so the keys from here on are the negative ones.
    // Keys 1, 5 and 0x80000001 are written in the order 0x80000001, 1, 5.
    const auto firstNegative = values.lowerBound(FourCC(0x8000'0000U));

    xml.writeStartElement("parameters");
    for (auto entry = firstNegative; entry != values.end(); ++entry)
        WriteParameter(xml, entry.key(), entry.value());
    for (auto entry = values.begin(); entry != firstNegative; ++entry)
        WriteParameter(xml, entry.key(), entry.value());
    xml.writeEndElement();
}

void StoreValue(FourCC key, const QString& text, MediaParams& set)
{
    switch (ParameterRegistry::TypeOf(key)) {
    case ParameterType::Bool:
        // Only the exact text "true" switches on; anything else stores false, while a number that
        // does not parse leaves the set's value alone.
        set.SetValue(key, text == "true");
        break;
    case ParameterType::Int:
        if (const auto number = ParseTruncatedInt(text))
            set.SetValue(key, *number);
        break;
    case ParameterType::Double:
        if (const auto number = ParseFiniteNumber(text))
            set.SetValue(key, *number);
        break;
    case ParameterType::Text:
        if (ParameterRegistry::IsReadableText(key, text))
            set.SetValue(key, text);
        break;
    // Unregistered keys are dropped here, whereas the JSON reader keeps them.
    case ParameterType::LanguageMap:
    case ParameterType::Unregistered:
        break;
    }
}

// A missing, negative or otherwise unreadable key raises an error, which ends the loop in
// ReadSettingXml and costs the whole set. An element without content has its end tag as the next
// token, so it stores nothing.
void ReadParamElement(QXmlStreamReader& xml, MediaParams& set)
{
    bool isNumber = false;
    const FourCC key(xml.attributes().value("keyid").toUInt(&isNumber));
    if (!isNumber)
        xml.raiseError();
    else if (xml.readNext() == QXmlStreamReader::Characters)
        StoreValue(key, xml.text().toString(), set);
}

// Missing attributes do not fail the read, as they do in JSON: they give empty texts and version
// 0.
void ReadSettingElement(const QXmlStreamAttributes& attributes, MediaParams& set)
{
    set.setName = attributes.value("set").toString();
    set.filterName = attributes.value("filter").toString();
    set.formatVersion = ParseFiniteNumber(attributes.value("ovxml_version").toString()).value_or(0);
}

} // namespace

QByteArray WriteSettingXml(const MediaParams& set, const QString& filterName)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("setting");
    xml.writeAttribute("set", ProductFolderName());
    xml.writeAttribute("filter", XmlText(filterName));
    xml.writeAttribute("ovxml_version", "1");
    WriteLanguages(xml, set);
    WriteParameters(xml, set);
    // Also closes the "setting" element, which is still open.
    xml.writeEndDocument();
    return bytes;
}

bool ReadSettingXml(const QByteArray& bytes, MediaParams& set)
{
    // Decoded here, so that the text is UTF-8 whatever its declaration says.
    QXmlStreamReader xml(QString::fromUtf8(bytes));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("param"))
            ReadParamElement(xml, set);
        else if (xml.name() == QLatin1String("lang"))
            ReadLanguageElement(xml.attributes(), set);
        else if (xml.name() == QLatin1String("setting"))
            ReadSettingElement(xml.attributes(), set);
    }
    // A text that breaks off early counts as an error too, so a set is never left half read.
    if (xml.hasError()) {
        set.Clear();
        set.valid = false;
    }
    return !xml.hasError();
}

void ReadLanguageElement(const QXmlStreamAttributes& attributes, MediaParams& set)
{
    const auto text = [&](const char* name) { return attributes.value(name).toString(); };
    if (!text("locale").isEmpty() && !text("name").isEmpty())
        SetLanguageHeader(set, NormalizeLocaleName(text("locale")), {text("name"), text("category"), text("desc")});
}
