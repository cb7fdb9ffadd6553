/*
 * Works out the rectangles of the scene's parts from the current sizes of the view, the docks and
 * the notice bar, keeping none of them between calls. The browser's area comes first, the tool bar
 * is placed within it, and the preview ends above the tool bar. `Update` applies the result and
 * then emits `LaidOut`. It runs when a dock's width or the browser's extent changes, and after the
 * notice bar is shown, hidden or needs another height.
 */
#include "UILib/scene/SceneLayout.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/product/HostKind.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/docks/DockItem.h"

#include <QEvent>
#include <QGraphicsView>
#include <QTimer>

SceneLayout::SceneLayout(QGraphicsView& view, BrowserItem& browser, DockItem& leftDock, DockItem& rightDock,
                         const SceneState& state, const DBManager& library)
    : m_view(view), m_browser(browser), m_leftDock(leftDock), m_rightDock(rightDock), m_state(state), m_library(library)
{
    for (const DockItem* dock : {&m_leftDock, &m_rightDock})
        connect(dock, &DockItem::WidthChanged, this, &SceneLayout::Update);
    connect(&m_browser, &BrowserItem::ExtentChanged, this, &SceneLayout::Update);
}

void SceneLayout::SetToolBar(QWidget* toolBar)
{
    m_toolBar = toolBar;
    toolBar->setParent(&m_view);
    // `setParent` leaves a widget invisible, so it has to be shown again.
    toolBar->show();
    Update();
}

void SceneLayout::SetNotices(QWidget* notices)
{
    m_notices = notices;
    notices->setParent(&m_view);
    // The bar is not shown here. When it is shown later, the filter notices and makes room for it.
    notices->installEventFilter(this);
    Update();
}

bool SceneLayout::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, hidden or given a message of another height: the browser makes room or takes it back.
    const QEvent::Type type = event->type();
    // Compares the height the message needs at the present width with the height the bar has, so
    // layout requests that change nothing cause no new layout.
    const bool heightChanged = watched == m_notices && type == QEvent::LayoutRequest && !m_notices->isHidden() &&
                               NoticeHeight(m_notices->width()) != m_notices->height();
    if (watched == m_notices && (type == QEvent::ShowToParent || type == QEvent::HideToParent || heightChanged))
        QTimer::singleShot(0, this, [this] {
            Update();
            // Everything below the bar has moved; drawn only where the items went, the view would keep rows of the
            // picture where it lay before, between the bar and the picture.
            m_view.viewport()->update();
        });
    return QObject::eventFilter(watched, event);
}

QRect SceneLayout::BrowserRect() const
{
    // At least one pixel, even when the docks are wider than the view. With a view of 1000 and
    // docks of 200 and 250, the area is 550 wide and starts at 200.
    const int width = std::max(m_view.width() - m_leftDock.Width() - m_rightDock.Width(), 1);
    const int top = NoticeHeight(width);
    return {m_leftDock.Width(), top, width, std::max(m_view.height() - top, 1)};
}

int SceneLayout::NoticeHeight(int width) const
{
    if (!m_notices || m_notices->isHidden())
        return 0;
    const int height = m_notices->hasHeightForWidth() ? m_notices->heightForWidth(width) : -1;
    // A widget that gives no height for a width falls back to its size hint. The bar gets at most
    // half the view: in a view 600 high, a message that needs 400 gets 300.
    return std::min(height >= 0 ? height : m_notices->sizeHint().height(), m_view.height() / 2);
}

bool SceneLayout::IsFilmStripWanted() const
{
    const bool hasOthers = m_browser.ImageCount() > 1 || m_library.GetItems(ItemType::All, 2).size() > 1;
    return hasOthers && CurrentHostKind() != HostKind::PlugIn;
}

QRect SceneLayout::ToolBarRect(bool aboveFilmStrip) const
{
    const QRect area = BrowserRect();
    const int strip = aboveFilmStrip && IsFilmStripWanted() ? m_browser.FilmStripExtent(area.width()) : 0;
    const int height = m_toolBar ? std::max(m_toolBar->sizeHint().height(), 0) : 0;
    // `QRect::bottom()` is the last row inside, hence the 1. For an area of rows 0 to 599, a strip
    // of 100 and a bar of 40, the top is 599 + 1 - 100 - 40 = 460: the bar takes rows 460 to 499
    // and the strip the rest.
    return {area.left(), area.bottom() + 1 - strip - height, area.width(), height};
}

QRect SceneLayout::PreviewRect() const
{
    QRect area = BrowserRect();
    // While the preview closes, the whole area counts, as in the grid.
    if (m_state == SceneState::OpeningPreview || m_state == SceneState::SinglePreview)
        area.setBottom(ToolBarRect(true).top() - 1);
    return area;
}

void SceneLayout::Update()
{
    // The docks go first, because the rectangles below are computed from their widths.
    m_leftDock.Relayout();
    m_rightDock.Relayout();

    const bool single = m_state == SceneState::SinglePreview;
    const QRect toolBar = ToolBarRect(single);
    QRect browserArea = BrowserRect();
    // Outside the single preview the browser ends above the tool bar. In the single preview it
    // gets the area down to the bottom, and the bar lies above its film strip.
    if (!single)
        browserArea.setBottom(toolBar.top() - 1);
    m_browser.SetFilmStripMode(single);
    m_browser.recalculateLayout(browserArea);
    m_browser.SetShown(!single || IsFilmStripWanted());

    // While the preview opens or closes, the tool bar keeps the place it had.
    const bool settled = m_state == SceneState::Grid || m_state == SceneState::SinglePreview;
    if (m_toolBar && settled)
        m_toolBar->setGeometry(toolBar);
    if (m_notices && !m_notices->isHidden())
        m_notices->setGeometry(browserArea.left(), 0, browserArea.width(), browserArea.top());
    emit LaidOut();
}

void SceneLayout::SetThumbSize(int size)
{
    m_browser.SetThumbSize(size);
    Update();
}
