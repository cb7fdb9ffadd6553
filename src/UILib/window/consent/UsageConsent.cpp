/*
 * Asks for consent to usage reports and keeps the answer in Pref::AnalyticsEnabled. Whether that
 * preference is set decides if the dialog appears; its value decides, in later runs, if the
 * machine is reported. ConsentPage finds the dialog's text among the resources by language.
 * RecordUserFolderKind stands apart and stores one word for the kind of folder.
 */
#include "UILib/window/consent/UsageConsent.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Locale.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "FrameworkLib/product/WebAddresses.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/window/consent/MachineReport.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr auto kMachineReportDelay = 300ms;

/// Only its two buttons end it.
class ConsentDialog : public QDialog {
public:
    explicit ConsentDialog(QWidget* parent) : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setWindowTitle(ProductName());
        setFixedSize(400, 300);

        auto* page = new QLabel;
        page->setTextFormat(Qt::RichText);
        page->setWordWrap(true);
        page->setOpenExternalLinks(true);
        page->setAlignment(Qt::AlignTop);
        page->setText(ConsentPage(QLocale().uiLanguages()));

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(MakeButton(QObject::tr("Accept"), Accepted));
        buttons->addWidget(MakeButton(QObject::tr("Decline"), Rejected));

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 20, 20, 16);
        layout->addWidget(page, 1);
        layout->addLayout(buttons);
        setFocus(); // A key meant for the main window is no answer.
    }

    // Escape and closing the window both go through reject(), so an empty one leaves the dialog
    // open. The buttons call done() instead, which still ends it.
    void reject() override {}

private:
    QPushButton* MakeButton(const QString& text, DialogCode answer)
    {
        auto* button = new QPushButton(text);
        // Otherwise Enter could press a button and count as an answer.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer] { done(answer); });
        return button;
    }
};

/// Fills in the page's link, or drops its line when no address is configured.
QString WithPrivacyLink(QString page)
{
    const QString address = ConfiguredAddress(WebAddress::Privacy);
    // The dot does not match a line break, so just the placeholder's own line goes. ConsentPage
    // must therefore remove the line breaks after this call, or the whole page would be dropped.
    return address.isEmpty() ? page.remove(QRegularExpression(".*%PRIVACY%.*"))
                             : page.replace("%PRIVACY%", address.toHtmlEscaped());
}

} // namespace

void RequestPermissionForAnalytics(QWidget* window, Analytics& usage)
{
    if (Pref::AnalyticsEnabled.IsSet()) {
        if (Pref::AnalyticsEnabled.Get())
            QTimer::singleShot(kMachineReportDelay, window, [&usage] { SendMachineSpecs(usage); });
        return;
    }

    // When the application ends under the dialog, the user has not answered.
    ConsentDialog dialog(window);
    // Listens to finished rather than reading exec()'s result, which equals Rejected also when its
    // loop is ended from outside.
    QObject::connect(&dialog, &QDialog::finished, [&usage](int answer) {
        if (answer == QDialog::Rejected)
            usage.disableAndClear();
        Pref::AnalyticsEnabled.Set(answer == QDialog::Accepted);
    });
    dialog.exec();
}

QString ConsentPage(const QStringList& languages)
{
    // The fallback language is tried last; if it has no page either, the result is empty.
    for (const QString& language : languages + QStringList{kFallbackLocaleName}) {
        const QString code = NormalizeLocaleName(QLocale(language).name());
        if (const std::optional<QByteArray> page = ReadWholeFile(":/analyticsDisclaimer_" + code + ".htm"))
            return WithPrivacyLink(QString::fromUtf8(*page)).remove('\n');
    }
    return {};
}

void RecordUserFolderKind()
{
    const QString folder = GetUserFolder();
    // The default folder is tested first, so it counts as Default even when its path contains
    // "Dropbox".
    QString kind = "Changed";
    if (folder == UserAppSupportFolder())
        kind = "Default";
    else if (folder.contains("Dropbox", Qt::CaseInsensitive))
        kind = "Dropbox";
    else if (folder.contains("Google Drive", Qt::CaseInsensitive))
        kind = "Google Drive";
    UsageStates()["UserFolder"] = kind;
}
