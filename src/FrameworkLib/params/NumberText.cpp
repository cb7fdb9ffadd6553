/*
 * Parsing goes through double and then checks the limits of the narrower type, so "1e39" is
 * refused although a double can hold it.
 */
#include "FrameworkLib/params/NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

std::optional<double> ParseFiniteNumber(const QString& text)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber && FitsFloat(value) ? std::optional(value) : std::nullopt;
}

std::optional<int> TruncateToInt(double value)
{
    const double whole = std::trunc(value);
    // The check comes before the cast, which is undefined for a value outside int. NaN fails both
    // comparisons and gives no value.
    if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
        return static_cast<int>(whole);
    return std::nullopt;
}

std::optional<int> ParseTruncatedInt(const QString& text)
{
    const std::optional<double> value = ParseFiniteNumber(text);
    return value ? TruncateToInt(*value) : std::nullopt;
}

bool FitsFloat(double value)
{
    // NaN compares false here, so it is refused along with the infinities.
    return std::abs(value) <= std::numeric_limits<float>::max();
}

bool HoldsNonFiniteNumber(const QString& text)
{
    static const QRegularExpression blanks("\\s+");
    static const QRegularExpression spelled("^[+-]?(nan|inf|infinity)$", QRegularExpression::CaseInsensitiveOption);
    // A word that is no number converts to 0, which is finite, so "RGB:" passes.
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts)) {
        // Qt reads "nan" and "inf", and gives an infinity for a number too large for a double.
        if (!std::isfinite(word.toDouble()) || spelled.match(word).hasMatch())
            return true;
    }
    return false;
}
