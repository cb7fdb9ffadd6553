#include "FrameworkLib/product/Preferences.h"

#include "FrameworkLib/product/Product.h"

QSettings OpenPreferences()
{
    return QSettings(CompanyName(), ApplicationName());
}

bool ReadSwitch(const QVariant& stored, bool fallback)
{
    if (!stored.isValid())
        return fallback;
    bool isNumber = false;
    const int number = stored.toInt(&isNumber);
    return isNumber ? number > 0 : stored.toBool();
}
