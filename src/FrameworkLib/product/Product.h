#pragma once

// The product's identity. Every text that shows or stores one of these names gets it from here.

#include <QString>

/// "Velumine": titles of alerts and dialogs, and the filter's name towards a host.
QString ProductName();

/// "Velumine 7": the main window's title, the software name in exported files, the base name of translations.
QString ProductNameAndVersion();

/// "Velumine 7": the product's folder below the maker's, and the set name that setting files record.
QString ProductFolderName();

/// "Orvella": the maker's folder and the organisation of the preference store.
QString CompanyName();

/// "Orvella Software".
QString CompanyFullName();

/// "velumine7": the application name of the preference store.
QString ApplicationName();

/// The full version, such as "7.0.0".
QString GetBundleVersionString();

/// The translated name of a parameter set that no preset has named.
QString FactoryDefaultSettingName();

/// The translated category of such a set.
QString DefaultSettingName();

/// The about box's notice; %1 stands for `CompanyFullName`, %2 for `ProductName`.
QString LegalNotice();

/// The ASCII letters and digits of `name`, in lower case.
QString IdentifierFromName(const QString& name);
