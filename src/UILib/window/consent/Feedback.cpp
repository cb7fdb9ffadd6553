/*
 * Takes feedback in two ways: by a dialog whose text is recorded for the usage report, and by a
 * mail link with subject and body filled in.
 */
#include "UILib/window/consent/Feedback.h"

#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/WebAddresses.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/widgets/dialogs/BetaFeedbackDialog.h"

#include <QUrlQuery>

void AskForFeedback(QWidget* parent)
{
    BetaFeedbackDialog dialog(parent);
    // A cancelled dialog records nothing.
    if (dialog.exec() == QDialog::Accepted)
        Analytics::instance().recordEntry("Feedback", "Feedback", dialog.GetFeedbackText());
}

QUrl FeedbackMailUrl()
{
    QUrl url("mailto:" + ConfiguredAddress(WebAddress::FeedbackMailbox));
    url.setQuery(QUrlQuery{{"subject", ProductNameAndVersion() + " Beta Feedback"}, {"body", "OS is Linux."}});
    return url;
}
