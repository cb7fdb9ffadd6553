#pragma once

#include <QString>

/// Breaks a description into lines of about 40 characters. The result is plain text.
QString WrapTooltipText(const QString& text);

/// Rich text that shows `plainText` as it stands. A tool tip would otherwise interpret markup that came from a file.
QString LiteralTooltip(const QString& plainText);
