#pragma once

#include <QWidget>

class MainScene;
class QAction;
class QToolButton;
class ThumbnailSizeSlider;

/// The bar below the picture, a toolbar centred in its row: under a preview the split menu and the Before button, under
/// the grid the thumbnail size.
class ViewToolBar : public QWidget {
    Q_OBJECT

public:
    explicit ViewToolBar(MainScene& scene);

    /// A `SplitMode` as it is stored. A number that is none shows no split, and is kept.
    void SetSplitMode(int mode);
    int StoredSplitMode() const { return m_splitMode; }

    /// As holding and releasing the Before button. An open tool keeps the preview to itself.
    void ShowOriginal(bool show);

    /// These step the preview's zoom, or in the grid the thumbnails' size.
    void ZoomIn();
    void ZoomOut();

private:
    void BuildSplitMenu();
    void FollowSceneState();

    MainScene& m_scene;
    QToolButton* m_splitButton;
    QToolButton* m_beforeButton;
    ThumbnailSizeSlider* m_thumbnailSlider;
    QAction* m_splitAction;
    QAction* m_beforeAction;
    QAction* m_thumbnailAction;
    int m_splitMode = 0;
};
