#pragma once

#include "UILib/presets/browser/IThumbnailSource.h"

#include <QHash>
#include <QTimer>

#include <memory>

class SettingsScene;
struct ThumbnailLayout;

/// Keeps the pictures of the thumbnails in view rendered from the current image, and asks for no others.
class ThumbnailUpdater : public QObject {
    Q_OBJECT

public:
    ThumbnailUpdater(SettingsScene& scene, ThumbnailLayout& layout);

    bool HasImage() const { return m_source != nullptr; }
    /// Whether the plain image has been asked for and has not come yet.
    bool AwaitsSource() const { return m_source && m_sourceAskedFor.isValid() && !m_sourceShown; }
    /// Empty without an image.
    QSize ImageSize() const { return m_source ? m_source->PixelSize() : QSize(); }

    /// Null for no image. `Restart` follows, once the layout fits the new one.
    void SetSource(std::unique_ptr<IThumbnailSource> source);

    /// Drops every render and begins again from the plain image.
    void Restart();

    void RequestVisibleThumbnails();

    /// The same once scrolling or resizing has rested.
    void RequestAfterPause() { m_pause.start(); }

    /// Before a thumbnail goes.
    void Cancel(const QString& key);

signals:
    void imageUnreadable();
    /// The thumbnails show the plain image of a new one.
    void sourceShown();

private:
    /// The pixels of a render: the display size times the screen's ratio, never more than the image has.
    QSize RenderSize() const;
    /// The room of a render on the screen: its pixels, unlimited by the image's, over the screen's ratio.
    QSizeF RenderedFace() const;
    /// The pixels of the image without a preset that stands in until a render arrives.
    QSize SourceSize() const;
    /// Once per image; what is at hand shows at once.
    void AskForSource();
    void ShowSource(const QImage& image);
    void OnDone(const QString& key, const QImage& picture);

    SettingsScene& m_scene;
    ThumbnailLayout& m_layout;
    std::unique_ptr<IThumbnailSource> m_source;
    QHash<QString, QSize> m_pending; ///< The size asked for, by preset key.
    QSize m_sourceAskedFor;
    bool m_sourceShown = false; ///< Until then the previous image's pictures stay, renders of the new one aside.
    QTimer m_pause;
};
