#pragma once

#include "UILib/presets/browser/SettingThumbnail.h"

#include <vector>

/// The thumbnails of one category, sorted by name and laid out in columns or as a list.
class ThumbGrid : public QGraphicsItem {
public:
    ThumbGrid(SettingsScene& scene, QGraphicsItem* category) : QGraphicsItem(category), m_scene(scene) {}

    /// In display order, the hidden ones included.
    const std::vector<SettingThumbnail*>& Thumbnails() const { return m_thumbnails; }
    bool ShowsAny() const;

    /// Neither lays out.
    SettingThumbnail* AddSetting(const SettingEntry& entry);
    void RemoveSetting(SettingThumbnail* thumbnail);

    void Relayout();

    QRectF boundingRect() const override { return {{}, m_size}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    /// A click between the thumbnails selects the nearest.
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    SettingsScene& m_scene;
    std::vector<SettingThumbnail*> m_thumbnails;
    QSizeF m_size{0, 0};
};
