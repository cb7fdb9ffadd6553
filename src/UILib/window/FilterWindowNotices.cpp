/*
 * Puts messages on the notification bar, and one about memory in a box of its own. What this code
 * shows on the bar goes through `ShowNotifyPanel`, which clears `toldOfEnd` just as
 * `HideNotifyPanel` does. The flag therefore holds only while the early-end warning is the latest
 * thing put there.
 */
#include "UILib/window/FilterWindow.h"

#include "UILib/window/FilterWindowPrivate.h"
#include "UILib/window/panes/NotificationPanel.h"

#include <QMessageBox>

// What the window tells on its notification bar and in its messages.

Notification Notification::OfPlainText(NotifyType type, const QString& text)
{
    // Not Qt::convertFromPlainText, whose spaces do not break.
    return {type, "<p style=\"white-space:pre-wrap\">" + text.toHtmlEscaped() + "</p>"};
}

void FilterWindow::ShowNotifyPanel(const Notification& notification)
{
    d->toldOfEnd = false;
    d->frame->notifications->ShowNotification(notification);
}

void FilterWindow::TellWhetherFileEndsEarly(const MediaItemPtr& image)
{
    if (image && image->EndsEarly()) {
        ShowNotifyPanel(Notification::OfPlainText(
            NotifyType::Warning,
            tr("\"%1\" ends early: the lower part of the picture, or its finer detail, is missing.")
                .arg(image->DisplayName())));
        // Set after the call, because `ShowNotifyPanel` has just cleared it. In the other order
        // the warning would stay up when an intact image, or none, becomes current.
        d->toldOfEnd = true;
    } else if (d->toldOfEnd) {
        // An update notice shown in the meantime has cleared the flag and so stays.
        HideNotifyPanel();
    }
}

void FilterWindow::updateAvailable(const OVUpdateDetails& details)
{
    ShowNotifyPanel({NotifyType::Update, tr("New Update Available!\r\nCurrentVersion: %1\r\nNew Version: %2")
                                             .arg(details.currentVersion, details.newVersion)});
}

void FilterWindow::HideNotifyPanel()
{
    d->toldOfEnd = false;
    d->frame->notifications->HideNotification();
}

void FilterWindow::showOutOfMemoryMessage()
{
    // The flag is set before the box opens, so failures that follow while it is up add no second
    // one.
    if (std::exchange(d->toldOfMemory, true))
        return;
    QMessageBox::critical(
        this, tr("Out of memory"),
        tr("The program ran out of memory while opening a file. Some images will not be displayed properly."));
}
