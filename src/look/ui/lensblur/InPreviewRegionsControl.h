#pragma once

#include "UILib/widgets/controls/InPreviewParameterControl.h"
#include "look/lensblur/regions/FocusRegionList.h"
#include "ovlib/system/ParkMillerRandom.h"

#include <QTimeLine>

#include <optional>

class QPushButton;
class QToolButton;
class WindowSessionLink;

/// Edits the lens blur's focus regions: buttons in a panel add and remove them, and the item over the preview moves
/// and shapes them. The item's parent is the picture, whose coordinates are pixels and whose scale is the zoom.
///
/// While the control has the keyboard, the arrow keys nudge the current region, Delete removes it and Home resets.
class InPreviewRegionsControl final : public InPreviewParameterControl {
    Q_OBJECT

public:
    /// `extra`, if any, is placed beside "Show Mask". That button reports `maskMode` under `displayModeKey` while it
    /// is held, and `normalMode` afterwards. The regions hide while the window of `session`, which outlives the
    /// control, shows the unprocessed image.
    InPreviewRegionsControl(const WindowSessionLink& session, FourCC regionKey, const QColor& color, QWidget* extra,
                            FourCC displayModeKey, FourCC normalMode, FourCC maskMode);

    QVector<FourCC> GetKeys() const override { return {m_regionKey}; }
    void SetValueWithKey(FourCC key, const QVariant& value) override;

    void SetShowMaskEnabled(bool enabled);

    /// Shows or hides the item over the preview.
    void SetVisible(bool visible) { QGraphicsItem::setVisible(visible); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    /// A region was added or deleted, or all were reset.
    void ActionExecuted();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void BuildPanel(QWidget* extra);
    void UpdateButtons();

    void AddRegion(RegionType type);
    void DeleteRegion();
    void ResetRegions();
    /// `change` is handed a point at random in the square of the scatter.
    void ExecuteAction(const std::function<void(Vector2<float> scatter)>& change);
    void ShowMask(bool shown);
    void ReportValue();

    /// Lets the current region shrink away and the next current one grow.
    void BeginHandOver();

    void SetHovered(RegionHit hit);
    RegionHit HitTest(QPointF point) const;
    bool IsEditingKey(int key) const;

    IntRect ImageRect() const;
    float ViewScale() const;
    bool IsShowingOriginal() const;

    const WindowSessionLink& m_session;
    FourCC m_regionKey;
    FourCC m_displayModeKey;
    FourCC m_normalMode;
    FourCC m_maskMode;
    QColor m_color;

    FocusRegionList m_regions;
    FocusRegionList::RegionPtr m_previousRegion; ///< Held while it shrinks away.
    std::optional<RegionDrag> m_drag;            ///< Of the current region.
    RegionHit m_hovered;
    double m_emphasis = 1; ///< How far the current region has grown, 0..1.
    QTimeLine m_animation;
    ParkMillerRandom m_random;

    QList<QToolButton*> m_addButtons;
    QToolButton* m_deleteButton = nullptr;
    QPushButton* m_showMaskButton = nullptr;
};
