#include "UILib/presets/browser/ThumbnailUpdater.h"

#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QSet>

namespace {

constexpr int kPauseMs = 50;

} // namespace

ThumbnailUpdater::ThumbnailUpdater(SettingsScene& scene, ThumbnailLayout& layout) : m_scene(scene), m_layout(layout)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &ThumbnailUpdater::RequestVisibleThumbnails);
}

void ThumbnailUpdater::SetSource(std::unique_ptr<IThumbnailSource> source)
{
    m_pending.clear();
    m_source = std::move(source);
    if (m_source)
        connect(m_source.get(), &IThumbnailSource::done, this, &ThumbnailUpdater::OnDone);
}

void ThumbnailUpdater::Restart()
{
    for (const QString& key : m_pending.keys())
        Cancel(key);
    m_sourceAskedFor = {};
    m_sourceShown = false;
    if (!m_source) {
        ShowSource({});
        return;
    }
    // When the plain image is not at hand, the pictures of the previous one stay until it comes.
    AskForSource();
    if (m_sourceShown)
        RequestVisibleThumbnails();
}

void ThumbnailUpdater::RequestVisibleThumbnails()
{
    const bool showsPictures = m_source && !m_layout.NamesOnly() && m_layout.pictureSize.isValid();
    const QSize size = showsPictures ? RenderSize() : QSize();

    if (showsPictures)
        AskForSource();

    // The renders are asked for at once, whether or not the plain image has come yet.
    QSet<QString> wanted;
    if (showsPictures) {
        for (SettingThumbnail* thumbnail : m_scene.ThumbnailsInView()) {
            const QString key = thumbnail->Entry().Key();
            if (thumbnail->RenderedSize() == size)
                continue;
            wanted << key;
            // Also for a request that is still owed: the plain image's arrival takes the spinner away.
            thumbnail->SetBusy(true);
            if (std::exchange(m_pending[key], size) != size)
                m_source->Request(key, size);
        }
    }
    for (const QString& key : m_pending.keys()) {
        if (!wanted.contains(key))
            Cancel(key);
    }
}

void ThumbnailUpdater::AskForSource()
{
    if (m_sourceAskedFor.isValid() || m_layout.NamesOnly() || !m_layout.pictureSize.isValid())
        return;
    m_sourceAskedFor = SourceSize();
    const QImage atHand = m_source->ClosestAtHand(m_sourceAskedFor);
    if (!atHand.isNull())
        ShowSource(atHand);
    if (atHand.size() != m_sourceAskedFor)
        m_source->Request({}, m_sourceAskedFor);
}

void ThumbnailUpdater::Cancel(const QString& key)
{
    if (!m_pending.remove(key))
        return;
    m_source->Cancel(key);
    if (SettingThumbnail* thumbnail = m_scene.Thumbnail(key))
        thumbnail->SetBusy(false);
}

namespace {

QSize ScreenPixels(QSize logical)
{
    const auto pixels = [](int length) { return static_cast<int>(static_cast<float>(length) * DevicePixelRatio()); };
    return {pixels(logical.width()), pixels(logical.height())};
}

} // namespace

QSize ThumbnailUpdater::RenderSize() const
{
    const QSize size = ScreenPixels(m_layout.pictureSize);
    return ImageSize().isEmpty() ? size : size.boundedTo(ImageSize());
}

QSizeF ThumbnailUpdater::RenderedFace() const
{
    return QSizeF(ScreenPixels(m_layout.pictureSize)) / double(DevicePixelRatio());
}

QSize ThumbnailUpdater::SourceSize() const
{
    // By a whole ratio, so that at 1.5 the plain image is fetched at the display size; it is only a stand-in.
    const int ratio = static_cast<int>(DevicePixelRatio());
    return m_layout.pictureSize * std::max(1, ratio);
}

void ThumbnailUpdater::ShowSource(const QImage& image)
{
    // What is at hand may be the full-size image.
    m_layout.source = QPixmap::fromImage(image.width() > m_sourceAskedFor.width() && m_sourceAskedFor.isValid()
                                             ? image.scaled(m_sourceAskedFor)
                                             : image);
    if (!std::exchange(m_sourceShown, true)) {
        for (const QString& key : m_scene.OrderedKeys())
            m_scene.Thumbnail(key)->ShowSourceImage();
        emit sourceShown();
    }
    m_scene.update();
}

void ThumbnailUpdater::OnDone(const QString& key, const QImage& picture)
{
    if (key.isEmpty() && picture.isNull()) {
        // Not from within the source's own call, and not at all if another image has come by then.
        QTimer::singleShot(0, m_source.get(), [this] { emit imageUnreadable(); });
    } else if (key.isEmpty()) {
        ShowSource(picture);
        RequestVisibleThumbnails();
    } else if (m_pending.remove(key)) {
        // One that failed, or that was made for an earlier size, is dropped: the thumbnail is asked for again later.
        SettingThumbnail* thumbnail = m_scene.Thumbnail(key);
        if (const QSize size = RenderSize(); picture.size() == size)
            thumbnail->ShowRender(QPixmap::fromImage(picture), size, RenderedFace());
        else
            thumbnail->SetBusy(false);
    }
}
