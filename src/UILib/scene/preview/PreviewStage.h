#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/SceneTypes.h"

#include <QHash>
#include <QObject>
#include <QRectF>

class MainScene;
class MediaCache;
class PreviewItem;
class QGraphicsItem;
class QPixmap;

/// Owns the preview items, and carries over from one to the next what belongs to the preview as such: the in-preview
/// controls, the split and the unprocessed view.
class PreviewStage : public QObject {
    Q_OBJECT

public:
    /// Both outlive the stage.
    PreviewStage(MainScene& scene, MediaCache& cache) : m_scene(scene), m_cache(cache) {}
    ~PreviewStage() override;

    /// Null while there is none.
    PreviewItem* Current() const { return m_current; }

    /// Makes an item for `image` the current one. With `keepOthers` the one before is only hidden, and comes back as it
    /// was when its image is shown again.
    PreviewItem& Show(const MediaItemPtr& image, const QPixmap& placeholder, bool keepOthers);
    void Clear();

    void AddControl(QGraphicsItem* control) { m_controls << control; }
    void SetSplitMode(SplitMode mode);
    void SetShowOriginal(bool show);

signals:
    // Of the current item.
    void Rendered();
    void VisiblePartChanged(const QRectF& visible);

private:
    void DiscardAllBut(const PreviewItem* kept);

    MainScene& m_scene;
    MediaCache& m_cache;
    PreviewItem* m_current = nullptr;
    QHash<const MediaItem*, PreviewItem*> m_items; ///< The current one too.
    QList<QGraphicsItem*> m_controls;
    QHash<QGraphicsItem*, bool> m_hiddenControls; ///< Whether each was visible before the unprocessed image showed.
    SplitMode m_splitMode = SplitMode::None;
};
