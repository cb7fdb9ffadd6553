/*
 * Edits one list of focus regions from three sides: the panel's buttons, the keyboard and the
 * mouse over the preview. Adding, deleting and resetting all pass through ExecuteAction, while
 * arrow keys and drags change the current region directly; either way ReportValue sends the whole
 * list out as text. The current region is drawn in full and the others as markers, and a change of
 * current region runs a short hand-over animation between the two. Positions are in the parent
 * item's coordinates, so screen sizes are divided by ViewScale. Since outlines decide the item's
 * bounds, prepareGeometryChange has to come before whatever alters them.
 */
#include "look/ui/lensblur/InPreviewRegionsControl.h"

#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "look/ui/lensblur/RegionHints.h"
#include "look/ui/lensblur/RegionPainter.h"

#include <QGraphicsSceneEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kMostRegions = 20;
constexpr int kHandOverMilliseconds = 200;
// The frame handler multiplies by 0.01 to get an emphasis of 0 to 1, so this count and that factor
// have to change together.
constexpr int kHandOverFrames = 100;
constexpr double kUnfocusedOpacity = 0.5;
// Keeps the divisions by ViewScale finite; paint takes a scale at this floor as too small to draw
// anything.
constexpr float kLeastViewScale = 0.001F;

/// The region that shrinks away is gone once the new one has grown this far.
constexpr double kHandOverCutOff = 0.8;

/// A new region lands at random in a square of this side, in diagonals, so that it does not hide the one before.
constexpr float kScatter = 0.1F;

/// In screen pixels: how far a handle may stick out of the outline.
constexpr double kHandleOverhang = 9;

constexpr int kShapeIconSide = 32;
constexpr int kSmallIconSide = 18;

/// The icon's pictures for the normal, active and disabled states.
struct ButtonIcon {
    const char* normal;
    const char* active;
    const char* disabled;
};

// The button has no parent yet; adding it to the panel's grid hands it over to the panel.
QToolButton* MakeToolButton(const ButtonIcon& icon, int iconSide, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(LoadStateIcon(icon.normal, icon.active, icon.disabled));
    button->setIconSize({iconSide, iconSide});
    button->setMaximumWidth(80);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Minimum);
    button->setToolTip(toolTip);
    return button;
}

/// The null point for any key but an arrow.
QPointF ArrowDirection(int key)
{
    // Each difference of two comparisons is -1, 0 or 1: Right gives (1, 0) and Up gives (0, -1),
    // since y grows downwards.
    return QPointF((key == Qt::Key_Right) - (key == Qt::Key_Left), (key == Qt::Key_Down) - (key == Qt::Key_Up));
}

} // namespace

InPreviewRegionsControl::InPreviewRegionsControl(const WindowSessionLink& session, FourCC regionKey,
                                                 const QColor& color, QWidget* extra, FourCC displayModeKey,
                                                 FourCC normalMode, FourCC maskMode)
    : m_session(session), m_regionKey(regionKey), m_displayModeKey(displayModeKey), m_normalMode(normalMode),
      m_maskMode(maskMode), m_color(color), m_animation(kHandOverMilliseconds)
{
    BuildPanel(extra);
    // Has to follow BuildPanel, which creates the delete button that is dereferenced here.
    UpdateButtons();
    // Graphics items get no hover events by default, and the cursor, tool tip and highlight depend
    // on them.
    setAcceptHoverEvents(true);
    setOpacity(kUnfocusedOpacity);

    // In hundredths, as the time line's frames.
    m_animation.setFrameRange(0, kHandOverFrames);
    connect(&m_animation, &QTimeLine::frameChanged, this, [this](int frame) {
        m_emphasis = frame * 0.01;
        QGraphicsItem::update();
    });
    // The shrinking region counts in boundingRect while it is held, so the scene is told before it
    // is let go. Stopping the time line early does not emit this signal; only running to the end
    // does.
    connect(&m_animation, &QTimeLine::finished, this, [this] {
        prepareGeometryChange();
        m_previousRegion.reset();
    });
}

void InPreviewRegionsControl::BuildPanel(QWidget* extra)
{
    // Row 0 holds the extra widget and "Show Mask". The shape buttons span rows 1 and 2 in columns
    // 0 to 2, with reset and delete stacked beside them in column 3.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    if (extra)
        grid->addWidget(extra, 0, 0, 1, 2, Qt::AlignHCenter);

    m_showMaskButton = new QPushButton(tr("Show Mask"));
    m_showMaskButton->setToolTip(tr("Press and hold this button to show the mask."));
    connect(m_showMaskButton, &QPushButton::pressed, this, [this] { ShowMask(true); });
    connect(m_showMaskButton, &QPushButton::released, this, [this] { ShowMask(false); });
    grid->addWidget(m_showMaskButton, 0, 2, 1, 2, Qt::AlignHCenter);

    // A button that lost the keyboard to this control while it is held would let go.
    m_showMaskButton->setFocusPolicy(Qt::NoFocus);

    const auto addShapeButton = [&](RegionType type, const ButtonIcon& icon, const QString& toolTip) {
        QToolButton* button = MakeToolButton(icon, kShapeIconSide, toolTip);
        connect(button, &QToolButton::clicked, this, [this, type] { AddRegion(type); });
        // The number of buttons made so far is the column, 0 for the first and 2 for the third, so
        // the button joins the list only after it is placed.
        grid->addWidget(button, 1, m_addButtons.size(), 2, 1, Qt::AlignCenter);
        m_addButtons << button;
    };
    addShapeButton(
        RegionType::Radial,
        {":/icons/radial_tool-normal.png", ":/icons/radial_tool-active.png", ":/icons/radial_tool-disabled.png"},
        tr("Add radial shape"));
    addShapeButton(
        RegionType::Planar,
        {":/icons/planar_tool-normal.png", ":/icons/planar_tool-active.png", ":/icons/planar_tool-disabled.png"},
        tr("Add planar shape"));
    addShapeButton(RegionType::HalfPlanar,
                   {":/icons/half_planar_tool-normal.png", ":/icons/half_planar_tool-active.png",
                    ":/icons/half_planar_tool-disabled.png"},
                   tr("Add half planar shape"));
    int widest = 0;
    for (const QToolButton* button : std::as_const(m_addButtons))
        widest = std::max(widest, button->sizeHint().width());
    for (QToolButton* button : std::as_const(m_addButtons))
        button->setMinimumWidth(widest);

    QToolButton* resetButton =
        MakeToolButton({":/icons/filterreset_normal", ":/icons/filterreset_active", ":/icons/filterreset_disabled"},
                       kSmallIconSide, tr("Reset to a single region in the default position."));
    connect(resetButton, &QToolButton::clicked, this, &InPreviewRegionsControl::ResetRegions);
    grid->addWidget(resetButton, 1, 3, Qt::AlignCenter);

    m_deleteButton = MakeToolButton(
        {":/icons/trash-icon-normal.png", ":/icons/trash-icon-active.png", ":/icons/trash-icon-disabled.png"},
        kSmallIconSide, tr("Delete the active region"));
    connect(m_deleteButton, &QToolButton::clicked, this, &InPreviewRegionsControl::DeleteRegion);
    grid->addWidget(m_deleteButton, 2, 3, Qt::AlignCenter);
}

// Call it after each change in the number of regions. With 19 regions another can still be added,
// with 20 it cannot.
void InPreviewRegionsControl::UpdateButtons()
{
    for (QToolButton* button : std::as_const(m_addButtons))
        button->setEnabled(m_regions.Count() < kMostRegions);
    m_deleteButton->setEnabled(m_regions.Count() > 0);
}

void InPreviewRegionsControl::SetValueWithKey(FourCC key, const QVariant& value)
{
    // The window may hand back what a drag has just reported, which must not end the drag.
    if (key != m_regionKey || value.toString() == m_regions.ToString())
        return;

    // Takes the new list without reporting it back and without an undo step.
    prepareGeometryChange();
    // A drag belongs to a region of the old list and must not carry on with one of the new.
    m_drag.reset();
    m_regions.FromString(value.toString());
    UpdateButtons();
}

void InPreviewRegionsControl::SetShowMaskEnabled(bool enabled)
{
    m_showMaskButton->setEnabled(enabled);
}

void InPreviewRegionsControl::AddRegion(RegionType type)
{
    // Half the side is taken off so that the shift goes both ways about the centre that the list
    // assigns: a drawn 0.07 moves the region by 0.02, a drawn 0.01 by -0.04.
    ExecuteAction([&](Vector2<float> scatter) {
        m_regions.AddRegion(type).geometry.centre += QPointF(scatter.x - kScatter / 2, scatter.y - kScatter / 2);
    });
}

void InPreviewRegionsControl::DeleteRegion()
{
    ExecuteAction([this](Vector2<float>) { m_regions.DeleteCurrent(); });
}

void InPreviewRegionsControl::ResetRegions()
{
    // Read before the list is cleared, so that a reset keeps the current region's shape. With no
    // current region, it falls back to a radial one.
    const RegionType type = m_regions.Current() ? m_regions.Current()->TypeNumber() : RegionType::Radial;
    ExecuteAction([&](Vector2<float>) {
        m_regions.Clear();
        m_regions.AddRegion(type);
    });
}

// The order matters: the hand-over must catch the old current region before `change` replaces it,
// and the value goes out before the undo step, so that a listener recording the step has already
// been sent the new text.
void InPreviewRegionsControl::ExecuteAction(const std::function<void(Vector2<float> scatter)>& change)
{
    BeginHandOver();
    // Every action draws its point, so that the points that new regions take do not hang on the actions between.
    change(m_random.NextPointInRect({kScatter, kScatter}));
    // A click on a panel button thus leaves the arrow keys and Delete working on the regions.
    QWidget::setFocus();
    ReportValue();
    emit AddUndoStep();
    UpdateButtons();
    emit ActionExecuted();
}

// Only the display mode is reported, with no undo step, as the regions stay as they are.
void InPreviewRegionsControl::ShowMask(bool shown)
{
    emit ValueChanged(m_displayModeKey, CodeToInt(shown ? m_maskMode : m_normalMode));
    if (shown)
        QWidget::setFocus();
    // Keeps the button's look in step when the mask is ended by a key. setDown emits neither
    // pressed nor released, so this does not call itself again.
    m_showMaskButton->setDown(shown);
}

void InPreviewRegionsControl::ReportValue()
{
    emit ValueChanged(m_regionKey, m_regions.ToString());
}

// Call it before the list or its current index changes, because it takes the region that is
// current now as the one to shrink. If there is none, the new one grows alone.
void InPreviewRegionsControl::BeginHandOver()
{
    prepareGeometryChange();
    m_drag.reset();
    // The hovered index may mean another region once the list has changed.
    m_hovered = {};
    m_previousRegion = m_regions.Current();
    m_emphasis = 0;
    // QTimeLine refuses to start while it is running, so a second hand-over within the first must
    // stop it.
    m_animation.stop();
    m_animation.start();
}

// Has to cover all that paint draws, or traces stay behind on the preview. The margin is in
// picture pixels: at a scale of 0.5 the 9 screen pixels become 18.
QRectF InPreviewRegionsControl::boundingRect() const
{
    QRectF bounds = shape().boundingRect();
    if (m_previousRegion)
        bounds |= m_previousRegion->OutlinePath(true, ImageRect()).boundingRect();
    return bounds + QMarginsF(1, 1, 1, 1) * (kHandleOverhang / ViewScale());
}

QPainterPath InPreviewRegionsControl::shape() const
{
    return m_regions.OutlinePath(ImageRect());
}

void InPreviewRegionsControl::paint(QPainter* painter, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/)
{
    // ViewScale never falls below the floor, so the first test holds just when the real scale is
    // at or under it, zero included.
    if (ViewScale() <= kLeastViewScale || IsShowingOriginal())
        return;

    const RegionPainter regionPainter(*painter, m_color, ImageRect(), ViewScale());
    for (int i = 0; i < m_regions.Count(); ++i) {
        regionPainter.DrawRegion(*m_regions.At(i), i == m_regions.CurrentIndex() ? m_emphasis : 0,
                                 i == m_hovered.index ? m_hovered.part : RegionPart::None);
    }
    // The two emphases add up to 1: with the new region at 0.3, the old one is drawn at 0.7. After
    // a click on another region the old one is still in the list, so the loop has drawn its marker
    // as well.
    if (m_previousRegion && m_emphasis < kHandOverCutOff)
        regionPainter.DrawRegion(*m_previousRegion, 1 - m_emphasis, RegionPart::None);
}

bool InPreviewRegionsControl::event(QEvent* event)
{
    // The window has shortcuts on the same keys, and Delete must not reach the photograph.
    if (event->type() == QEvent::ShortcutOverride && IsEditingKey(static_cast<QKeyEvent*>(event)->key())) {
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary key press instead
        // of firing the shortcut.
        event->accept();
        return true;
    }
    return InPreviewParameterControl::event(event);
}

void InPreviewRegionsControl::keyPressEvent(QKeyEvent* event)
{
    // While a region is current, the keys are the editor's, and a hidden editor swallows them.
    if (!m_regions.Current() || !parentItem()) {
        event->ignore();
        return;
    }
    event->accept();
    // Delete, Backspace and Home have no direction and end here; they act in keyReleaseEvent.
    const QPointF direction = ArrowDirection(event->key());
    if (direction.isNull() || !QGraphicsItem::isVisible())
        return;

    // A single press moves by one screen pixel and a held key by three per repeat. At a scale of
    // 0.5 that is 2 and 6 picture pixels.
    const double screenPixels = event->isAutoRepeat() ? 3 : 1;
    SingleRegion& region = *m_regions.Current();
    prepareGeometryChange();
    region.SetCentreFromImagePoint(region.CentreInImage(ImageRect()) + direction * screenPixels / ViewScale(),
                                   ImageRect());
    ReportValue();
}

void InPreviewRegionsControl::keyReleaseEvent(QKeyEvent* event)
{
    // Releases go on to the widgets around, acted on or not.
    event->ignore();
    // A held key can send a release with every repeat; without this test, holding Delete would
    // remove one region after another.
    if (event->isAutoRepeat())
        return;

    if (event->key() == Qt::Key_M)
        ShowMask(false);
    else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        DeleteRegion();
    else if (event->key() == Qt::Key_Home)
        ResetRegions();
}

void InPreviewRegionsControl::focusInEvent(QFocusEvent* /*event*/)
{
    setOpacity(1);
}

void InPreviewRegionsControl::focusOutEvent(QFocusEvent* /*event*/)
{
    setOpacity(kUnfocusedOpacity);
}

void InPreviewRegionsControl::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const RegionHit hit = HitTest(event->pos());
    // Ignoring the press lets the scene offer it to the items underneath.
    if (hit.index < 0) {
        QWidget::clearFocus();
        event->ignore();
        return;
    }

    if (hit.index == m_regions.CurrentIndex()) {
        // The drag starts from the geometry at the press, and both of its points are the pressed
        // one until mouseMoveEvent replaces `point`.
        m_drag = RegionDrag{hit.part, m_regions.Current()->geometry, event->pos(), event->pos()};
    } else {
        // This press only selects. The hand-over clears any drag, so moving the region takes a
        // second press.
        BeginHandOver();
        m_regions.SetCurrentIndex(hit.index);
    }
    QWidget::setFocus();
}

void InPreviewRegionsControl::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Happens when the press chose another region, or when a new value from outside ended the
    // drag.
    if (!m_drag)
        return;

    m_drag->point = event->pos();
    // Read on every move, so Shift can be pressed or let go in the middle of a drag.
    m_drag->snap = event->modifiers().testFlag(Qt::ShiftModifier);
    prepareGeometryChange();
    m_regions.Current()->Drag(*m_drag, ImageRect());
    QGraphicsItem::setCursor(RegionCursor(*m_regions.Current(), m_drag->part, event->pos(), ImageRect()));
    // Every move sends the value but no undo step; the release adds one for the whole drag.
    ReportValue();
}

void InPreviewRegionsControl::mouseReleaseEvent(QGraphicsSceneMouseEvent* /*event*/)
{
    // Clears the drag and tests it in one go, so a press that merely selected, or a drag cut
    // short, adds no step.
    if (std::exchange(m_drag, std::nullopt))
        emit AddUndoStep();
}

void InPreviewRegionsControl::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    const RegionHit hit = HitTest(event->pos());
    const SingleRegion* region = hit.index < 0 ? nullptr : m_regions.At(hit.index).get();
    QGraphicsItem::setCursor(region ? RegionCursor(*region, hit.part, event->pos(), ImageRect())
                                    : RestingRegionCursor());
    QGraphicsItem::setToolTip(region ? RegionToolTip(region->TypeNumber(), hit.part) : QString());
    SetHovered(hit);
}

void InPreviewRegionsControl::hoverLeaveEvent(QGraphicsSceneHoverEvent* /*event*/)
{
    SetHovered({});
}

void InPreviewRegionsControl::SetHovered(RegionHit hit)
{
    // Hover moves come in a stream; only a change of region or part is worth a repaint.
    if (std::exchange(m_hovered, hit) != hit)
        QGraphicsItem::update();
}

// While the unprocessed picture shows, the regions are not drawn, so an empty hit keeps them from
// taking presses or changing the cursor.
RegionHit InPreviewRegionsControl::HitTest(QPointF point) const
{
    return IsShowingOriginal() ? RegionHit() : m_regions.HitTest(ViewScale(), point, ImageRect());
}

bool InPreviewRegionsControl::IsEditingKey(int key) const
{
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Home)
        return true;
    // Arrows are claimed only when there is a region to move; otherwise they keep their meaning as
    // shortcuts. Delete, Backspace and Home are claimed in any case.
    return !ArrowDirection(key).isNull() && m_regions.Current() && parentItem();
}

IntRect InPreviewRegionsControl::ImageRect() const
{
    // Without a parent item the picture is an empty rectangle at the origin.
    const QRectF bounds = parentItem() ? parentItem()->boundingRect() : QRectF();
    return {RoundToInt(bounds.left()), RoundToInt(bounds.top()), RoundToInt(bounds.right()),
            RoundToInt(bounds.bottom())};
}

float InPreviewRegionsControl::ViewScale() const
{
    return parentItem() ? std::max(float(parentItem()->scale()), kLeastViewScale) : 1;
}

bool InPreviewRegionsControl::IsShowingOriginal() const
{
    // A session without a window counts as showing the processed picture.
    const IWindowSession* session = m_session.Window();
    return session && session->IsShowingOriginal();
}
