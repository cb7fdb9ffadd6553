/*
 * Looks addresses up by name in an INI file, through a new `QSettings` at each call.
 */
#include "FrameworkLib/product/WebAddresses.h"

#include "FrameworkLib/product/Folders.h"

#include <QSettings>

namespace {

// Indexed by the value of `WebAddress`, so the order here must match the enumerators; a new one
// needs its name at the same place.
constexpr const char* kNames[] = {"Domain",          "Documentation",  "UserFolderHelp",
                                  "FeedbackMailbox", "ReportEndpoint", "TestReportEndpoint",
                                  "Registration",    "OverlayHelp",    "Privacy"};

} // namespace

QString WebAddressesFile()
{
    return SystemAppSupportFolder() + '/' + ProductSubpath() + "/addresses.conf";
}

QString ConfiguredAddress(WebAddress address)
{
    // The file format reads a value with commas as a list.
    const QSettings file(WebAddressesFile(), QSettings::IniFormat);
    return file.value(kNames[static_cast<int>(address)]).toStringList().join(',');
}
