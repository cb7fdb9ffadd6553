#pragma once

#include "FrameworkLib/product/Preferences.h"
#include "UILib/scene/docks/Slide.h"

#include <QGraphicsObject>
#include <QTimer>
#include <QWidget>

class AutoHideButton;
class ResizeGrip;

enum class DockSide { Left, Right };

/// Reserves the room of a side panel, which is a widget lying over the view. The bar at the window's edge pins the
/// panel or lets it slide away; unpinned, it slides in while the pointer is on it. The left panel can be resized.
class DockItem : public QGraphicsObject {
    Q_OBJECT
    Q_PROPERTY(float docking READ Docking WRITE setDocking)

public:
    DockItem(DockSide side, QWidget& view);

    /// The panel becomes a child of the view.
    void SetWidget(QWidget* panel);

    int Width() const;
    /// Only tests call it.
    bool IsDocked() const { return m_docked; }

    /// How much of the panel shows: 0 hidden, 1 all of it. Setting it ends a slide under way.
    float Docking() const { return static_cast<float>(m_slide.Shown()); }
    void setDocking(float docking) { m_slide.JumpTo(docking); }

    /// Places the item, its panel and its bar at their edge of the view.
    void Relayout();

    QRectF boundingRect() const override { return {{}, m_size}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    /// `Width` has changed; the receiver calls `Relayout`.
    void WidthChanged();

private:
    int PanelWidth() const { return m_panel ? m_panel->width() : 0; }
    void toggleDocking();
    void Peek();
    void checkToHide();
    void ResizePanel(int distance);
    void UpdateIcon();
    void AnimateDocking(bool hide);
    void OnSlid();

    DockSide m_side;
    QWidget& m_view;
    Preference<bool> m_dockedPreference;
    bool m_docked;
    Slide m_slide;
    QSize m_size;
    QWidget* m_panel = nullptr;
    AutoHideButton* m_button;
    ResizeGrip* m_grip;
    int m_widthAtPress = 0;
    QTimer m_hideTimer;       ///< Runs while the panel peeks.
    bool m_autoShown = false; ///< Peeking, as the pointer came to the strip.
};
