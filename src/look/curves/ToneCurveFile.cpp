/*
 * Saves and loads a tone curve as XML: a tone_curve root with four channel elements, each holding
 * an index and the line of text that ToneCurveText makes and parses. Both directions finish their
 * work in memory first, so a half-done job reaches neither the file on disk nor the caller's data.
 * The outcome is a CurveFileResult, which CurveFileMessage turns into words for the user.
 */
#include "look/curves/ToneCurveFile.h"

#include "FrameworkLib/product/SafeFile.h"
#include "look/curves/ToneCurveText.h"

#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

CurveFileResult SaveToneCurveFile(const ToneCurveData& data, const QString& path)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("tone_curve");
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        xml.writeStartElement("channel");
        xml.writeAttribute("index", QString::number(channel));
        xml.writeCharacters(ToneCurveChannelToText(data, channel));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return ReplaceFile(path, text.toUtf8()) ? CurveFileResult::Success : CurveFileResult::CannotWrite;
}

CurveFileResult LoadToneCurveFile(const QString& path, ToneCurveData& data)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return CurveFileResult::CannotOpen;

    const QStringList indexTexts{"0", "1", "2", "3"};
    ToneCurveData read;
    int roots = 0;
    std::array<int, kToneCurveChannels> occurrences{};

    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        // The index must match one of the texts exactly, so "01" or a missing attribute gives -1
        // and the element is skipped; a plain number conversion would read a missing index as
        // channel 0.
        const int channel = indexTexts.indexOf(xml.attributes().value("index").toString());
        if (name == "tone_curve" || name == "characteristic_curve") {
            ++roots;
        } else if (name == "channel" && channel >= 0) {
            ++occurrences[channel];
            xml.readNext();
            ToneCurveChannelFromText(read, channel, xml.text().toString());
        }
    }
    // A parse error also ends the loop, so it shows only here, when some channels may already have
    // been read; that is why they went into `read` and not into `data`.
    if (xml.hasError() || roots != 1 || std::ranges::count(occurrences, 1) != kToneCurveChannels)
        return CurveFileResult::Malformed;
    data = read;
    return CurveFileResult::Success;
}

QString CurveFileMessage(CurveFileResult result)
{
    switch (result) {
    case CurveFileResult::CannotOpen:
        return QCoreApplication::translate("ToneCurveControl", "The file could not be opened");
    case CurveFileResult::CannotWrite:
        return QCoreApplication::translate("ToneCurveControl", "The file could not be written");
    case CurveFileResult::Malformed:
        return QCoreApplication::translate("ToneCurveControl", "Error while parsing XML");
    case CurveFileResult::Success:
        break;
    }
    return {};
}
