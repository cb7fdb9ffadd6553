/*
 * Keeps a strip of the scene in step with a panel widget that slides over the view. A click on the
 * bar, or the pointer entering it, moves m_slide; OnSlid then announces the new width and, at
 * either end of the slide, settles m_docked and the arrow. The receiver of WidthChanged calls
 * Relayout, which places grip, bar and panel by the fraction shown. m_autoShown sets a peek apart
 * from pinning, and m_hideTimer ends the peek once the pointer has left.
 */
#include "UILib/scene/docks/DockItem.h"

#include "UILib/scene/docks/AutoHideButton.h"
#include "UILib/scene/docks/ResizeGrip.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QPainter>

namespace {

constexpr int kBarWidth = 20;
constexpr int kSlideMs = 200;
constexpr int kHideCheckMs = 50;

} // namespace

DockItem::DockItem(DockSide side, QWidget& view)
    : m_side(side), m_view(view), m_dockedPreference{side == DockSide::Left ? "FilterDialog/left_docked"
                                                                            : "FilterDialog/right_docked",
                                                     true},
      m_docked(m_dockedPreference.Get()), m_slide(m_docked), m_button(new AutoHideButton(&view)),
      m_grip(new ResizeGrip(Qt::Vertical, this))
{
    // A disabled item gets no mouse events, so the right panel cannot be dragged to another width,
    // and the resize cursor goes too.
    if (side == DockSide::Right) {
        m_grip->setEnabled(false);
        m_grip->unsetCursor();
    }
    m_hideTimer.setInterval(kHideCheckMs);
    UpdateIcon();

    connect(&m_slide, &Slide::moved, this, &DockItem::OnSlid);
    connect(&m_hideTimer, &QTimer::timeout, this, &DockItem::checkToHide);
    connect(m_button, &QToolButton::clicked, this, &DockItem::toggleDocking);
    connect(m_button, &AutoHideButton::entered, this, &DockItem::Peek);
    connect(m_grip, &ResizeGrip::DragStarted, this, [this] { m_widthAtPress = PanelWidth(); });
    connect(m_grip, &ResizeGrip::Dragged, this, &DockItem::ResizePanel);
}

void DockItem::SetWidget(QWidget* panel)
{
    m_panel = panel;
    panel->setParent(&m_view);
    // PanelWidth reads the widget itself, so a panel that was never given a size needs one before
    // the first layout.
    if (!panel->testAttribute(Qt::WA_Resized))
        panel->resize(panel->sizeHint());
    // Clicks and wheel turns that the panel leaves unused are not meant for the picture.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    panel->show();
    m_button->raise();
    emit WidthChanged();
}

int DockItem::Width() const
{
    // For a panel 300 wide: 327 when shown, 20 when hidden, and 173 halfway (307 * 0.5 + 20,
    // truncated). The right side takes one pixel less.
    const int width =
        static_cast<int>(static_cast<float>(PanelWidth() + ResizeGrip::kThickness) * Docking() + kBarWidth);
    return m_side == DockSide::Left ? width : width - 1;
}

void DockItem::Relayout()
{
    if (const QSize size(Width(), m_view.height()); size != m_size) {
        // Must come before m_size changes, since boundingRect reads it and the scene has to learn
        // of the old bounds first.
        prepareGeometryChange();
        m_size = size;
    }
    const bool left = m_side == DockSide::Left;
    const int innerEdge = left ? m_size.width() : m_view.width() - m_size.width();
    setPos(left ? 0 : innerEdge, 0);

    m_grip->SetLength(m_size.height());
    m_grip->setPos(left ? innerEdge - ResizeGrip::kThickness : 0, 0);
    m_button->setGeometry(left ? 0 : m_view.width() - kBarWidth, 0, kBarWidth, m_size.height());
    if (!m_panel)
        return;
    // The panel slides from under the bar, where all but the grip's width of it is covered, to beside the bar. Its edge
    // is truncated only after the fraction shown is applied.
    const float shown = Docking();
    const float panelWidth = static_cast<float>(PanelWidth());
    const float hiddenX = left ? kBarWidth - ResizeGrip::kThickness - panelWidth
                               : static_cast<float>(m_view.width() + ResizeGrip::kThickness - kBarWidth);
    const float shownX = left ? kBarWidth : static_cast<float>(m_view.width()) - panelWidth - kBarWidth;
    // On the left, a panel 300 wide runs from -287 to 20 and stands at -133 halfway. On the right
    // of a view 1000 wide it runs from 987 to 680.
    const int x = static_cast<int>((shownX - hiddenX) * shown + hiddenX);
    m_panel->setGeometry(x, 0, PanelWidth(), m_size.height());
    // Follows the panel's truncated edge, which can differ from the one derived from the width:
    // 167 against 166 in the halfway case.
    if (left)
        m_grip->setPos(x + PanelWidth(), 0);
}

void DockItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(boundingRect(), m_view.palette().window());
}

void DockItem::UpdateIcon()
{
    m_button->setIcon(ArrowIcon((m_side == DockSide::Left) == m_docked ? Qt::LeftArrow : Qt::RightArrow));
}

void DockItem::toggleDocking()
{
    // A pinned panel stays pinned until it has slid away; a click meanwhile starts the slide over.
    m_dockedPreference.Set(!m_docked);
    m_autoShown = false;
    if (m_docked) {
        AnimateDocking(true);
    } else {
        // A panel that peeks in full is already at 1, so the jump emits nothing. The direct call
        // to OnSlid pins it, and needs m_autoShown cleared beforehand.
        m_slide.JumpTo(true);
        OnSlid();
    }
    m_hideTimer.stop();
}

void DockItem::AnimateDocking(bool hide)
{
    if (hide || m_slide.Shown() == 1)
        m_slide.AnimateTo(false, kSlideMs, 1.0);
    else
        m_slide.AnimateTo(true, kSlideMs);
}

void DockItem::OnSlid()
{
    const double shown = m_slide.Shown();
    if (m_autoShown && shown == 0)
        m_autoShown = false;
    emit WidthChanged();
    // Between the ends m_docked keeps its value. A peek that reaches 1 leaves it false, as
    // m_autoShown is still set.
    if (shown == 0 && m_docked) {
        m_docked = false;
        UpdateIcon();
    } else if (shown == 1 && !m_autoShown && !m_docked) {
        m_docked = true;
        UpdateIcon();
    }
}

void DockItem::Peek()
{
    if (m_docked || m_autoShown)
        return;
    m_hideTimer.start();
    AnimateDocking(false);
    m_autoShown = true;
}

void DockItem::checkToHide()
{
    // View coordinates are compared with scene coordinates, which holds only while the view shows
    // the scene unscrolled and unscaled.
    const bool pointerInside = sceneBoundingRect().contains(m_view.mapFromGlobal(QCursor::pos()));
    if (m_slide.Shown() < 1 || pointerInside || m_grip->IsDragging())
        return;
    m_hideTimer.stop();
    AnimateDocking(true);
}

void DockItem::ResizePanel(int distance)
{
    if (!m_panel)
        return;
    // A move that would pass a limit of the panel changes nothing.
    const int width = m_widthAtPress + distance;
    // The distance counts from the press. With a minimum of 200 and a press at 300, -120 is
    // ignored, and coming back to -80 gives 220.
    if (width < m_panel->minimumWidth() || width > m_panel->maximumWidth())
        return;
    m_panel->resize(width, m_panel->height());
    emit WidthChanged();
}
