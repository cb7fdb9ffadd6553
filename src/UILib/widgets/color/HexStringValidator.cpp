/*
 * Accepts empty text itself, as the expression would call it Intermediate, and leaves the rest to
 * the expression.
 */
#include "UILib/widgets/color/HexStringValidator.h"

#include <QRegExpValidator>

QValidator::State HexStringValidator::validate(QString& text, int& position) const
{
    if (text.isEmpty())
        return Acceptable;
    return QRegExpValidator(QRegExp("[0-9A-Fa-f]", Qt::CaseSensitive, QRegExp::RegExp)).validate(text, position);
}
