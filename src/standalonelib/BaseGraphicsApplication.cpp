/*
 * Sets up the process in its constructor and carries exceptions round Qt's event loop: `notify`
 * catches what an event handler throws, stores it in `m_escaped` and ends the loop, after which
 * `RunEventLoop` throws it again to its own caller.
 */
#include "standalonelib/BaseGraphicsApplication.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/WebAddresses.h"

#include <QTranslator>

#include <clocale>

BaseGraphicsApplication::BaseGraphicsApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt has just taken over the user's locale, in which C libraries would read and write a decimal comma.
    std::setlocale(LC_NUMERIC, "C");

    setOrganizationName(CompanyName());
    setOrganizationDomain(ConfiguredAddress(WebAddress::OrganizationDomain));
    setApplicationName(ApplicationName());
    setApplicationVersion(GetBundleVersionString());
    RegisterSearchPaths();

    // Must come before InstallTranslators, whose `QLocale()` is this default.
    QLocale::setDefault(QLocale(QLocale::system().uiLanguages().value(0)));
    InstallTranslators();
}

void BaseGraphicsApplication::InstallTranslators()
{
    for (const QString& catalogue : {ProductNameAndVersion(), QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        auto* translator = new QTranslator(this);
        if (translator->load(QLocale(), catalogue, "_", "AppData:/"))
            installTranslator(translator);
    }
}

int BaseGraphicsApplication::RunEventLoop()
{
    const int exitCode = exec();
    if (m_escaped)
        std::rethrow_exception(m_escaped);
    return exitCode;
}

bool BaseGraphicsApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // This may be any thread.
        QMetaObject::invokeMethod(this, [this, exception = std::current_exception()] {
            // Runs on the application's thread, at once or queued from another thread, so
            // `m_escaped` needs no lock. The first exception is kept; later ones, thrown while the
            // loop winds down, are dropped.
            if (!m_escaped)
                m_escaped = exception;
            exit(EXIT_FAILURE);
        });
        return false;
    }
}
