#include "FrameworkLib/params/SettingXml.h"

#include "FrameworkLib/params/NumberText.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Product.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

QString ValueText(const QVariant& value)
{
    constexpr int kDigits = 15;
    return value.userType() == QMetaType::Double ? QString::number(value.toDouble(), 'g', kDigits) : value.toString();
}

void WriteLanguages(QXmlStreamWriter& xml, const MediaParams& set)
{
    const QVariantMap names = set.Values().value(Key::NamesByLanguage).toMap();
    const QVariantMap categories = set.Values().value(Key::CategoriesByLanguage).toMap();
    const QVariantMap descriptions = set.Values().value(Key::DescriptionsByLanguage).toMap();

    xml.writeStartElement("languages");
    for (const QString& language : names.keys()) {
        xml.writeEmptyElement("lang");
        xml.writeAttribute("locale", QString(language).replace('-', '_'));
        xml.writeAttribute("name", names[language].toString());
        xml.writeAttribute("category", categories[language].toString());
        xml.writeAttribute("desc", descriptions[language].toString());
    }
    xml.writeEndElement();
}

void WriteParameters(QXmlStreamWriter& xml, const MediaParams& set)
{
    xml.writeStartElement("parameters");
    for (auto entry = set.Values().begin(); entry != set.Values().end(); ++entry) {
        if (MediaParams::IsIdentityKey(entry.key()))
            continue;
        if (const QString name = ParameterRegistry::NameOf(entry.key()); !name.isEmpty())
            xml.writeComment(name);
        xml.writeStartElement("param");
        xml.writeAttribute("keyid", QString::number(entry.key().Value()));
        xml.writeCharacters(ValueText(entry.value()));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void StoreValue(FourCC key, const QString& text, MediaParams& set)
{
    switch (ParameterRegistry::TypeOf(key)) {
    case ParameterType::Bool:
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
        set.SetValue(key, text);
        break;
    case ParameterType::LanguageMap:
    case ParameterType::Unregistered:
        break;
    }
}

void ReadParamElement(QXmlStreamReader& xml, MediaParams& set)
{
    bool isNumber = false;
    const FourCC key(xml.attributes().value("keyid").toUInt(&isNumber));
    if (!isNumber)
        xml.raiseError();
    else if (xml.readNext() == QXmlStreamReader::Characters)
        StoreValue(key, xml.text().toString(), set);
}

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
    xml.writeAttribute("filter", filterName);
    xml.writeAttribute("ovxml_version", "1");
    WriteLanguages(xml, set);
    WriteParameters(xml, set);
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
