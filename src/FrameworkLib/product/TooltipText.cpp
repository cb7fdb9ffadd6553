/*
 * Shapes text for tool tips: one function folds long descriptions by hand, the other escapes text
 * that Qt would take for markup.
 */
#include "FrameworkLib/product/TooltipText.h"

#include <QStringList>
#include <QTextDocument>

QString WrapTooltipText(const QString& text)
{
    constexpr int kLineLength = 40;

    // The blank ends a word at every paragraph break.
    const QString spaced = QString(text).replace("\n\n", "\n\n ");
    if (spaced.size() < kLineLength)
        return spaced;

    QString wrapped;
    int lineStart = 0;
    for (const QString& word : spaced.split(' ')) {
        wrapped += word;
        if (word.contains('\n'))
            lineStart = wrapped.size();
        if (!word.endsWith('\n'))
            wrapped += ' ';
        // Tested after the word is added, so a line can pass the limit: 38 characters plus a
        // 7-letter word and its blank give 46, and the break follows.
        if (wrapped.size() - lineStart > kLineLength) {
            wrapped += '\n';
            lineStart = wrapped.size();
        }
    }
    return wrapped;
}

QString LiteralTooltip(const QString& plainText)
{
    if (!Qt::mightBeRichText(plainText))
        return plainText;
    return "<p style='white-space:pre'>" + plainText.toHtmlEscaped() + "</p>";
}
