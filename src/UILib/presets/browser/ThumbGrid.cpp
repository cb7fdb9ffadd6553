#include "UILib/presets/browser/ThumbGrid.h"

#include "UILib/presets/browser/SettingsScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QColor kBackground(70, 70, 70);
constexpr int kListMargin = 2;

std::vector<SettingThumbnail*> Shown(std::vector<SettingThumbnail*> thumbnails)
{
    std::erase_if(thumbnails, [](const SettingThumbnail* thumbnail) { return !thumbnail->IsShown(); });
    return thumbnails;
}

} // namespace

bool ThumbGrid::ShowsAny() const
{
    return std::ranges::any_of(m_thumbnails, &SettingThumbnail::IsShown);
}

SettingThumbnail* ThumbGrid::AddSetting(const SettingEntry& entry)
{
    const auto place = std::ranges::upper_bound(m_thumbnails, entry.name.toLower(), std::less(),
                                                [](const auto* other) { return other->Entry().name.toLower(); });
    return *m_thumbnails.insert(place, new SettingThumbnail(entry, m_scene, this));
}

void ThumbGrid::RemoveSetting(SettingThumbnail* thumbnail)
{
    std::erase(m_thumbnails, thumbnail);
    delete thumbnail;
}

void ThumbGrid::Relayout()
{
    constexpr int kGap = ThumbnailLayout::kGap;
    constexpr int kNameHeight = ThumbnailLayout::kNameHeight;

    const ThumbnailLayout& layout = m_scene.Layout();
    if (!layout.pictureSize.isValid())
        return;
    // The pictures begin 20 from the left, where the category's title begins, and 10 from the top.
    const QPoint origin = layout.NamesOnly() ? QPoint(0, kListMargin) : QPoint(2 * kGap, kGap);
    const QSize cell =
        layout.NamesOnly() ? QSize(0, kNameHeight + 1) : layout.pictureSize + QSize(kGap, kGap + kNameHeight);

    const std::vector<SettingThumbnail*> shown = Shown(m_thumbnails);
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        const int column = i % layout.columns;
        // The divider of the list goes under every preset but the category's last, shown or not.
        shown[i]->Place(origin + QPoint(column * cell.width(), i / layout.columns * cell.height()), column,
                        shown[i] == m_thumbnails.back());
    }

    const int rows = (count + layout.columns - 1) / layout.columns;
    prepareGeometryChange();
    m_size = QSizeF(layout.viewWidth, origin.y() + rows * cell.height() + (layout.NamesOnly() ? 1 : 0));
}

void ThumbGrid::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(Qt::black);
    painter->setBrush(kBackground);
    painter->drawRect(boundingRect().adjusted(1, 1, -1, -1));
}

void ThumbGrid::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The nearest picture by squared distance, kept in whole units: one must come nearer by more than the fraction
    // to take the place of an earlier one.
    const SettingThumbnail* nearest = nullptr;
    qint64 best = 10'000'000;
    for (const SettingThumbnail* thumbnail : Shown(m_thumbnails)) {
        const QPointF offset = thumbnail->mapToParent(thumbnail->Face().center()) - event->pos();
        if (const double distance = QPointF::dotProduct(offset, offset); distance < double(best)) {
            best = static_cast<qint64>(distance);
            nearest = thumbnail;
        }
    }
    if (nearest)
        m_scene.SelectSetting(nearest->Entry().Key());
}
