/*
 * Reads the preset sources into a preamble and sections, and turns the text of a line into a typed
 * parameter value when asked. Reading checks only the form of the lines. Names and values meet the
 * ParameterRegistry later, in KeyNamed and ParameterValue, so that a caller can first take out
 * lines that are no parameters. The converters answer bad text with an invalid QVariant, which
 * ParameterValue turns into a SourceError with the line's place.
 */
#include "PresetSource.h"

#include "FrameworkLib/params/NumberText.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/SafeFile.h"
#include "look/curves/ToneCurveText.h"

#include <QDir>

#include <algorithm>

namespace {

/// From "x y, x y, ...".
QVariant CurveText(int channel, const QString& pointList)
{
    ToneCurveData data;
    std::vector<CurvePoint>& points = data.channels[channel].points;
    // Only this channel's points are replaced; the others stay as a new ToneCurveData has them.
    points.clear();
    for (const QString& pair : pointList.split(',')) {
        const auto x = ParseFiniteNumber(pair.simplified().section(' ', 0, 0));
        const auto y = ParseFiniteNumber(pair.simplified().section(' ', 1));
        // x has to rise strictly: "0 0, 0 1" is refused at its second point.
        if (!x || !y || (!points.empty() && *x <= points.back().x))
            return {};
        points.push_back({static_cast<float>(*x), static_cast<float>(*y)});
    }

    // A curve that Sanitize would alter is refused, so a source never says one thing and its
    // preset another.
    ToneCurveData sanitized = data;
    sanitized.Sanitize();
    return sanitized == data ? ToneCurveChannelToText(data, channel) : QVariant();
}

QVariant IntOrCode(FourCC key, const QString& text)
{
    // Only a code has a default this large.
    if (ParameterRegistry::DefaultOf(key).toInt() >= CodeToInt(FourCC{"0000"})) {
        const FourCC code = StringToFourCharCode(text);
        return code.IsNull() ? QVariant() : CodeToInt(code);
    }
    bool isNumber = false;
    // toInt gives 0 for text that is no number, so only the flag tells "abc" from "0".
    const int number = text.toInt(&isNumber);
    return isNumber ? number : QVariant();
}

QVariant Convert(FourCC key, const QString& text)
{
    // Comes before the switch on the type, as a curve needs its points checked. The key's position
    // in kToneCurveKeys is the channel's index, so the two orders have to agree.
    if (const auto curve = std::ranges::find(kToneCurveKeys, key); curve != kToneCurveKeys.end())
        return CurveText(static_cast<int>(curve - kToneCurveKeys.begin()), text);

    switch (ParameterRegistry::TypeOf(key)) {
    case ParameterType::Bool:
        return text == "true" || text == "false" ? QVariant(text == "true") : QVariant();
    case ParameterType::Int:
        return IntOrCode(key, text);
    case ParameterType::Double:
        return ParseFiniteNumber(text) ? QVariant(text.toDouble()) : QVariant();
    case ParameterType::Text:
        // Empty text is a value too: a QVariant holding an empty string is valid.
        return text;
    default:
        return {};
    }
}

PresetSource ReadSource(const QFileInfo& file)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(file.filePath());
    if (!bytes)
        throw SourceError(file.filePath(), "cannot be read");

    PresetSource source{file.completeBaseName(), {}, {}};
    int number = 0;
    for (const QString& rawLine : QString::fromUtf8(*bytes).split('\n')) {
        // Counts before anything is skipped, so that blank lines and remarks keep the number true
        // to the file.
        const QString place = file.filePath() + ':' + QString::number(++number);
        const QString line = rawLine.trimmed();
        // Fetched anew for each line, because adding a section can move the earlier ones in
        // memory.
        std::vector<SourceLine>& lines = source.sections.empty() ? source.preamble : source.sections.back().lines;

        // The order of the tests matters: "[a=b]" is a section and "# a = b" a remark. A value may
        // itself hold "=", since only the first one splits the line.
        if (line.startsWith('[') && line.endsWith(']'))
            source.sections.push_back({place, line.mid(1, line.size() - 2), {}});
        else if (line.isEmpty() || line.startsWith('#'))
            continue;
        else if (line.contains('='))
            lines.push_back({place, line.section('=', 0, 0).trimmed(), line.section('=', 1).trimmed()});
        else
            throw SourceError(place, "expected [name] or name = value");
    }
    return source;
}

} // namespace

FourCC SourceLine::KeyNamed(const QString& parameterName) const
{
    // The comparison is exact, including case. The name need not be this line's own: a caller may
    // look up one from its value, and the error still points here.
    for (const auto& [key, definition] : ParameterRegistry::Definitions()) {
        if (definition.displayName == parameterName)
            return key;
    }
    throw SourceError(place, "no parameter is called \"" + parameterName + '"');
}

QVariant SourceLine::ParameterValue() const
{
    const QVariant converted = Convert(Key(), value);
    if (!converted.isValid())
        throw SourceError(place, '"' + value + "\" is no value for " + name);
    return converted;
}

std::vector<PresetSource> ReadPresetSources(const QString& folder)
{
    std::vector<PresetSource> sources;
    // A folder that does not exist gives an empty list, not an error.
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.txt"}, QDir::Files, QDir::Name))
        sources.push_back(ReadSource(file));
    return sources;
}
