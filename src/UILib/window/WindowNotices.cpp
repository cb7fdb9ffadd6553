/*
 * Turns signals from the metadata writer and the cache, and direct calls, into notices on the bar
 * or, for lack of memory, into a message box. Every bar notice passes through Show or Hide, which
 * clear m_toldOfEnd. The flag is set just for the notice on a file's early end, so that this one
 * can be withdrawn without removing another.
 */
#include "UILib/window/WindowNotices.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/metadata/MetaDataResponderThread.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/window/Notification.h"
#include "UILib/window/OVUpdateDetails.h"
#include "UILib/window/panes/NotificationPanel.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

QString Translated(const char* text)
{
    return QCoreApplication::translate("FilterWindow", text);
}

} // namespace

WindowNotices::WindowNotices(QWidget& window, NotificationPanel& bar, const FolderView* tree)
    : m_window(window), m_bar(bar)
{
    if (!tree)
        return;
    connect(&tree->MetaDataWriter(), &MetaDataResponderThread::writeFailed, this,
            [this](const QString& path, const QString& cause) {
                // Both values go in with one arg call, so that a "%2" within the path is not taken
                // for the place of the cause.
                Show(Notification::OfPlainText(
                    NotifyType::Warning,
                    Translated("The changes to \"%1\" could not be saved, and will be lost when you quit. %2")
                        .arg(path, cause)));
            });
}

void WindowNotices::Show(const Notification& notification)
{
    m_toldOfEnd = false;
    m_bar.ShowNotification(notification);
}

void WindowNotices::Hide()
{
    m_toldOfEnd = false;
    m_bar.HideNotification();
}

void WindowNotices::TellWhetherFileEndsEarly(const MediaItemPtr& image)
{
    if (image && image->EndsEarly()) {
        Show(Notification::OfPlainText(
            NotifyType::Warning,
            Translated("\"%1\" ends early: the lower part of the picture, or its finer detail, is missing.")
                .arg(image->DisplayName())));
        // Set after Show, which clears it.
        m_toldOfEnd = true;
    } else if (m_toldOfEnd) {
        Hide();
    }
}

void WindowNotices::ConnectCache(const MediaCache& cache, const MainScene& scene)
{
    // Queued, so that the message box does not run its event loop inside the cache's own emission.
    connect(&cache, &MediaCache::outOfMemory, this, &WindowNotices::TellOfLackOfMemory, Qt::QueuedConnection);
    connect(
        &cache, &MediaCache::sourceEndsEarly, this,
        [this, &scene](const MediaItemPtr& item) {
            // Checked on delivery: the current image may have changed since the signal was sent.
            if (item == scene.CurrentImage())
                TellWhetherFileEndsEarly(item);
        },
        Qt::QueuedConnection);
}

void WindowNotices::TellOfUpdate(const OVUpdateDetails& details)
{
    Show({NotifyType::Update, Translated("New Update Available!\r\nCurrentVersion: %1\r\nNew Version: %2")
                                  .arg(details.currentVersion, details.newVersion)});
}

void WindowNotices::TellOfLackOfMemory()
{
    // Set before the box opens: its event loop may deliver further signals, which must not open a
    // second box.
    if (std::exchange(m_toldOfMemory, true))
        return;
    QMessageBox::critical(&m_window, Translated("Out of memory"),
                          Translated("The program ran out of memory while opening a file. Some images will not be "
                                     "displayed properly."));
}
