/*
 * Draws a category's title row and folds the grid below it by scaling and fading it. A click flips
 * the wanted state, the animation then feeds values between 0 and 1 into SetOpenness, and each of
 * them changes the stacked height and is announced. Relayout has to run before the row can be
 * drawn or hit, since it alone sets the row's rectangle.
 */
#include "UILib/presets/browser/CategoryObject.h"

#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kAnimationMs = 200;
constexpr QPointF kArrowPosition(5, 5);
constexpr QSizeF kArrowSize(12, 9); ///< The picture's own size, turned about its centre.
constexpr int kTitleLeft = 20;
constexpr int kGridTop = 20;
constexpr int kGapBelowGrid = 5;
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
        // The thumbnails compare the grid's scale with exactly 1 to settle their stars and
        // spinners, so the end value is set before they are told.
        SetOpenness(m_expanded ? 1 : 0);
        for (SettingThumbnail* thumbnail : m_grid->Thumbnails())
            thumbnail->GridAnimationEnded();
        emit animationEnded();
    });
}

void CategoryObject::SetExpanded(bool expanded)
{
    // Starting a finished forward animation again would replay it from 0, so an unchanged state
    // stops here.
    if (std::exchange(m_expanded, expanded) == expanded)
        return;

    // A running animation simply turns round.
    m_animation.setDirection(expanded ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_animation.start();
}

void CategoryObject::Relayout()
{
    // The title row is the bounding rectangle, and the scene must hear of a change before it
    // happens.
    prepareGeometryChange();
    m_width = std::max(0, m_scene.Layout().viewWidth);
    m_titleHeight = QFontMetrics(UIFont(FontRole::Normal)).height();
    m_titleRow = QRectF(0, -2, m_width - 2, m_titleHeight + 4);
    m_grid->setPos(-1, kGridTop);
    m_grid->Relayout();
    setVisible(m_grid->ShowsAny());
}

double CategoryObject::Width() const
{
    return std::max<double>(m_width, kArrowSize.width());
}

double CategoryObject::StackedHeight() const
{
    // The arrow's height and the title's, then the grid at its present scale; an open category keeps a gap below.
    const double grid = m_grid->boundingRect().height() * m_grid->scale();
    // With a title 15 high and a grid of 300 at scale 0.5, this is 9 + 15 + 150 + 5 = 179;
    // collapsed, it is about 24.
    return kArrowSize.height() + m_titleHeight + grid + (m_openness > 0 ? kGapBelowGrid : 0);
}

void CategoryObject::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_hovered && isUnderMouse())
        painter->fillRect(m_titleRow, kHighlight);

    const QRectF title(kTitleLeft, 0, std::max(0.0, Width() - kTitleLeft), m_titleHeight);
    painter->setFont(UIFont(FontRole::Normal));
    painter->setPen(Qt::white);
    painter->drawText(title, Qt::AlignLeft | Qt::AlignTop,
                      painter->fontMetrics().elidedText(m_name, Qt::ElideMiddle, static_cast<int>(title.width())));

    // Pointing right when collapsed, down when open.
    const QPixmap arrow = LoadHiDpiPixmap(":/icons/D-Arrow-Side-Passive");
    const QRectF place(kArrowPosition, kArrowSize);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The arrow comes last because the painter stays moved and turned from here on.
    painter->translate(place.center());
    // Openness 0 turns the picture by -90 degrees, 0.5 by -45, and 1 not at all.
    painter->rotate((m_openness - 1) * 90);
    painter->drawPixmap(place.translated(-place.center()), arrow, arrow.rect());
}

void CategoryObject::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    // Also sent when the pointer enters a thumbnail, whose ancestor this is.
    m_hovered = IsInTitleRow(event->pos());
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
    // Accepting the press makes this item the mouse grabber, which is what brings it the release
    // that folds the grid.
    event->accept();
}

void CategoryObject::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsInTitleRow(event->pos()))
        SetExpanded(!m_expanded);
}

bool CategoryObject::IsInTitleRow(QPointF position) const
{
    // A tall font can make the row reach into the grid, so hits end at y 18, short of the grid's
    // top at 20.
    return m_titleRow.contains(position) && position.y() < kGridTop - 2;
}

void CategoryObject::SetOpenness(double openness)
{
    m_openness = openness;
    m_grid->setVisible(openness > 0);
    m_grid->setOpacity(openness);
    m_grid->setScale(std::max(openness, kCollapsedThumbScale));
    // The decorations depend on the grid's scale, so they follow once it is set.
    for (SettingThumbnail* thumbnail : m_grid->Thumbnails())
        thumbnail->UpdateDecorations();
    update();
    // Comes last, so that a listener asking for StackedHeight gets the new value.
    emit heightChanged();
}
