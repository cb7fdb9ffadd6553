/*
 * Two scoped guards over how an address reaches the desktop: one puts itself in as
 * QDesktopServices' handler for the listed schemes, the other changes the environment in which a
 * launcher is looked up. Each destructor undoes its constructor.
 */
#include "support/OpenedPages.h"

#include <QDesktopServices>

namespace {

constexpr const char* kSchemes[] = {"file", "http", "https"};

} // namespace

OpenedPages::OpenedPages()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

OpenedPages::~OpenedPages()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

NoBrowser::NoBrowser()
    : m_path(qgetenv("PATH")), m_browser(qgetenv("BROWSER")), m_defaultBrowser(qgetenv("DEFAULT_BROWSER"))
{
    // The desktop looks for its launchers on the path, and in these two variables.
    qputenv("PATH", "/nonexistent");
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
}

NoBrowser::~NoBrowser()
{
    qputenv("PATH", m_path);
    // Null means the variable was not set before, so it is removed again.
    for (const auto& [name, value] : {std::pair("BROWSER", m_browser), std::pair("DEFAULT_BROWSER", m_defaultBrowser)})
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
}
