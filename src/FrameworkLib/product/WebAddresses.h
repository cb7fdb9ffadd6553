#pragma once

// The maker's addresses on the Internet. They come from one configuration file, which ships empty: without an address
// nothing is opened or sent.

#include <QString>

enum class WebAddress {
    OrganizationDomain, ///< "Domain"
    Documentation,      ///< "Documentation": the page that Help opens.
    UserFolderHelp,     ///< "UserFolderHelp": the page about moving the user folder.
    FeedbackMailbox,    ///< "FeedbackMailbox": a mail address.
    ReportEndpoint,     ///< "ReportEndpoint": where usage reports are posted.
    TestReportEndpoint, ///< "TestReportEndpoint": the same for development builds.
    Registration,       ///< "Registration": the page that the installer offers at the end.
    OverlayHelp,        ///< "OverlayHelp": the page about importing overlays.
    Privacy,            ///< "Privacy": questions and answers about the usage reports.
};

/// "addresses.conf" in the installed product folder: one `Name=address` line for each of the names above.
QString WebAddressesFile();

/// Empty when the address is not configured.
QString ConfiguredAddress(WebAddress address);
