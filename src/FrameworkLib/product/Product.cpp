/*
 * Builds the product's names from two literals, so a change to one spreads: the version digit in
 * `ProductNameAndVersion` also alters the folder name and, through `IdentifierFromName`, the key
 * that `ApplicationName` returns.
 */
#include "FrameworkLib/product/Product.h"

#include <QCoreApplication>
#include <QRegularExpression>

QString ProductName()
{
    return QStringLiteral("Velumine");
}

QString ProductNameAndVersion()
{
    return ProductName() + " 7";
}

QString ProductFolderName()
{
    return ProductNameAndVersion();
}

QString CompanyName()
{
    return QStringLiteral("Orvella");
}

QString CompanyFullName()
{
    return CompanyName() + " Software";
}

QString ApplicationName()
{
    // Worked out at the first call and kept, so the regular expression runs once for this name.
    static const QString name = IdentifierFromName(ProductNameAndVersion());
    return name;
}

QString GetBundleVersionString()
{
    return VELUMINE_VERSION;
}

QString FactoryDefaultSettingName()
{
    return QCoreApplication::translate("BaseGraphicsApplication", "Factory Default");
}

QString DefaultSettingName()
{
    return QCoreApplication::translate("BaseGraphicsApplication", "Default");
}

QString LegalNotice()
{
    // The placeholders are returned unfilled; the caller supplies both with `arg`.
    return QCoreApplication::translate("BaseGraphicsApplication",
                                       "Copyright %1. All rights reserved. %2, %1 and the %1 logo are trademarks of "
                                       "%1. All other trademarks are the property of their respective owners.");
}

QString IdentifierFromName(const QString& name)
{
    // `remove` edits in place, hence the copy: "Velumine 7" loses its space, then becomes
    // "velumine7".
    return QString(name).remove(QRegularExpression("[^a-zA-Z0-9]")).toLower();
}
