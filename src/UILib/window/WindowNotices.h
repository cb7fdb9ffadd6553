#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QObject>

class FolderView;
class MainScene;
class MediaCache;
class NotificationPanel;
class QWidget;
struct Notification;
struct OVUpdateDetails;

/// What the main window tells on its notification bar and in its messages: that the current image's file ends early,
/// that metadata could not be written, that a newer version exists, and once a run that memory ran out.
class WindowNotices : public QObject {
    Q_OBJECT

public:
    /// Hears of the failures of the tree's metadata writer; `tree` may be null. Everything given outlives the notices.
    WindowNotices(QWidget& window, NotificationPanel& bar, const FolderView* tree);

    void Show(const Notification& notification);
    void Hide();
    void TellOfUpdate(const OVUpdateDetails& details);
    /// Tells of the cache's lack of memory, and of the current image's file that it finds ends early. Both outlive the
    /// notices.
    void ConnectCache(const MediaCache& cache, const MainScene& scene);
    /// Tells that the file of `image` ends early, or takes back what it told of the image before.
    void TellWhetherFileEndsEarly(const MediaItemPtr& image);
    /// Only the first time.
    void TellOfLackOfMemory();

private:
    QWidget& m_window;
    NotificationPanel& m_bar;
    bool m_toldOfMemory = false;
    bool m_toldOfEnd = false; ///< While the bar says that the current image's file ends early.
};
