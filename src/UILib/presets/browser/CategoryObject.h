#pragma once

#include "UILib/presets/browser/ThumbGrid.h"

#include <QGraphicsObject>
#include <QVariantAnimation>

/// One category of the browser: a title row, and below it the grid, which a click on the title folds away or out. It
/// starts collapsed.
class CategoryObject : public QGraphicsObject {
    Q_OBJECT

public:
    CategoryObject(QString name, SettingsScene& scene);

    const QString& Name() const { return m_name; }
    ThumbGrid& Grid() const { return *m_grid; }

    /// Whether it is open or opening.
    bool IsExpanded() const { return m_expanded; }
    bool IsAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    void SetExpanded(bool expanded);

    /// Lays the grid out, and hides the category when that shows nothing.
    void Relayout();

    /// The room that it takes at present, up to the next category.
    double StackedHeight() const;
    /// As wide as the view, and never narrower than its arrow.
    double Width() const;

    /// The title row, which highlights under the pointer and folds the grid on a click. The grid is a child.
    QRectF boundingRect() const override { return m_titleRow; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void heightChanged();
    void animationEnded();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool IsInTitleRow(QPointF position) const;
    void SetOpenness(double openness);

    QString m_name;
    SettingsScene& m_scene;
    ThumbGrid* m_grid;
    QVariantAnimation m_animation;
    QRectF m_titleRow;
    int m_width = 0;
    int m_titleHeight = 0;
    double m_openness = 0; ///< 0 collapsed, 1 open.
    bool m_expanded = false;
    bool m_hovered = false;
};
