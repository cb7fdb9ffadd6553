#include "UILib/presets/browser/CategoryObject.h"

#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kAnimationMs = 200;
constexpr int kTitleIndent = 20;
constexpr int kTitlePadding = 8;
constexpr int kGapBelowTitle = 2;
constexpr int kGapBelowGrid = 5;
constexpr double kArrowSize = 12;
constexpr QColor kHighlight(100, 100, 100);

/// A scale of 0 could not be inverted to map positions.
constexpr double kCollapsedThumbScale = 0.00001;

} // namespace

CategoryObject::CategoryObject(QString name, SettingsScene& scene)
    : m_name(std::move(name)), m_scene(scene), m_grid(new ThumbGrid(scene, this))
{
    setAcceptHoverEvents(true);
    SetOpenness(0);

    m_animation.setDuration(kAnimationMs);
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& openness) { SetOpenness(openness.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        SetOpenness(m_expanded ? 1 : 0);
        emit animationEnded();
    });
}

void CategoryObject::SetExpanded(bool expanded)
{
    if (std::exchange(m_expanded, expanded) == expanded)
        return;

    // A running animation simply turns round.
    m_animation.setDirection(expanded ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_animation.start();
}

void CategoryObject::Relayout()
{
    prepareGeometryChange();
    const int height = QFontMetrics(UIFont(FontRole::Normal)).height() + kTitlePadding;
    m_titleRow = QRectF(0, 0, std::max(0, m_scene.Layout().viewWidth - 2), height);
    m_grid->setPos(-1, height);
    m_grid->Relayout();
    setVisible(m_grid->ShowsAny());
}

double CategoryObject::StackedHeight() const
{
    return m_titleRow.height() + kGapBelowTitle + m_openness * (m_grid->boundingRect().height() + kGapBelowGrid);
}

void CategoryObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_hovered && isUnderMouse())
        painter->fillRect(m_titleRow, kHighlight);

    const QRectF title = m_titleRow.adjusted(kTitleIndent, 0, 0, 0);
    painter->setFont(UIFont(FontRole::Normal));
    painter->setPen(Qt::white);
    painter->drawText(title, Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(m_name, Qt::ElideMiddle, static_cast<int>(title.width())));

    const QPixmap arrow = LoadHiDpiPixmap(":/icons/D-Arrow-Side-Passive");
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(kTitleIndent / 2, qRound(m_titleRow.center().y()));
    painter->rotate((m_openness - 1) * 90);
    painter->drawPixmap(QRectF(-kArrowSize / 2, -kArrowSize / 2, kArrowSize, kArrowSize), arrow, arrow.rect());
}

void CategoryObject::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Also sent when the pointer enters a thumbnail, whose ancestor this is.
    m_hovered = m_titleRow.contains(event->pos());
    update();
}

void CategoryObject::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    hoverEnterEvent(event);
}

void CategoryObject::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = false;
    update();
}

void CategoryObject::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
}

void CategoryObject::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_titleRow.contains(event->pos()))
        SetExpanded(!m_expanded);
}

void CategoryObject::SetOpenness(double openness)
{
    m_openness = openness;
    m_grid->setVisible(openness > 0);
    m_grid->setOpacity(openness);
    m_grid->setScale(std::max(openness, kCollapsedThumbScale));
    update();
    emit heightChanged();
}
