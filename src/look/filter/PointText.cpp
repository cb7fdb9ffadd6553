/*
 * Splits the text at spaces, ignoring repeated ones, and parses both words separately, so "0.3
 * abc" gives 0.3 and 0.
 */
#include "look/filter/PointText.h"

#include "FrameworkLib/params/NumberText.h"

#include <QStringList>

RelativePoint ParsePointText(const QString& text)
{
    const QStringList words = text.split(' ', Qt::SkipEmptyParts);
    if (words.size() != 2)
        return {};
    const auto number = [&](int index) { return static_cast<float>(ParseFiniteNumber(words[index]).value_or(0)); };
    return {number(0), number(1)};
}
