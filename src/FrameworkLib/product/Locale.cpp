/*
 * Turns locale names into lower case with hyphens, and maps the "C" locale to the fallback.
 */
#include "FrameworkLib/product/Locale.h"

#include <QLocale>

QString NormalizeLocaleName(const QString& name)
{
    return name.toLower().replace('_', '-');
}

QString CurrentLocaleName()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QString(kFallbackLocaleName) : NormalizeLocaleName(locale.name());
}
