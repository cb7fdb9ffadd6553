/*
 * Puts an export's questions, progress and failures before the user: the options come from a
 * SaveDialog that blocks until it is answered, progress from a window shown without waiting, and
 * messages go to alerts or standard error.
 */
#include "UILib/export/ExportDialogs.h"

#include "FrameworkLib/product/Product.h"
#include "UILib/export/ExportProgressDialog.h"
#include "UILib/export/SaveDialog.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "ovlib/system/Alerts.h"

#include <QTextStream>

std::optional<ImageWriteOptions> ExportDialogs::AskForOptions(const MediaList& items)
{
    SaveDialog dialog(dynamic_cast<QWidget*>(m_session.Window()), items);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Options();
}

void ExportDialogs::ShowProgress(ExportToDiskProgressAbort& progress, bool saving)
{
    // Nothing here keeps the pointer: show() returns at once, and the attribute deletes the dialog
    // once it is accepted or rejected.
    auto* dialog = new ExportProgressDialog(progress, saving);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void ExportDialogs::ReportFailure(const QString& message)
{
    DisplayAlert(ProductName(), message);
}

void ExportDialogs::ReportWarning(const QString& message)
{
    QTextStream(stderr) << QString(message).remove('\n') << Qt::endl;
}

void ExportDialogs::ReportNothingWritten(const QStringList& reasons)
{
    DisplayAlert(ProductName(), QObject::tr("Nothing has been exported.\n\n%1").arg(reasons.join('\n')));
}
