/*
 * Builds the control pane in one of two forms, chosen once in the constructor: a column of panels
 * inside a scroll area, or a tab widget. The form not built leaves its pointers null, and the
 * methods that add, insert or reveal test them and do nothing in a tabbed pane. `m_insertionIndex`
 * keeps inserted widgets in order above the panels.
 */
#include "UILib/window/ControlLayoutWidget.h"

#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/ButtonTabWidget.h"
#include "UILib/window/TabWidget.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace {

constexpr int kSpaceAfterPanel = 4;
constexpr int kRevealMargin = 50;

} // namespace

ControlLayoutWidget::ControlLayoutWidget(int kind, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    if (kind == static_cast<int>(PaneKind::Column) || kind == static_cast<int>(PaneKind::ColumnWithNavigator))
        BuildColumn(*layout);
    else
        BuildTabs(*layout);
    // The window names its pane so, whatever the kind.
    setObjectName("settingsPane");
}

void ControlLayoutWidget::BuildColumn(QVBoxLayout& layout)
{
    layout.setSpacing(0);
    m_scrollArea = new TabWidget;
    m_column = new QVBoxLayout;

    auto* frame = new QFrame;
    frame->setObjectName("TabInner");
    frame->setLayout(m_column);
    // Ties the frame's size to the column's hint, so that it grows and shrinks with its panels
    // although the scroll area may resize its widget.
    m_column->setSizeConstraint(QLayout::SetFixedSize);
    m_column->setContentsMargins({});
    m_column->setSpacing(0);

    m_scrollArea->setObjectName("rightScrollWidget");
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->SetWheelEnabled(false);
    // Qt wants the layout set on the frame before this call; a layout added later would leave the
    // frame invisible.
    m_scrollArea->setWidget(frame);
    layout.addWidget(m_scrollArea);
}

void ControlLayoutWidget::BuildTabs(QVBoxLayout& layout)
{
    m_tabs = new ButtonTabWidget;
    m_tabs->setObjectName("parameterPane");
    m_tabs->setContentsMargins({});
    m_tabs->setUsesScrollButtons(true);
    m_tabs->tabBar()->setObjectName("rightSidePane");
    m_tabs->tabBar()->setStyleSheet(MakeFontStyleSheet("QTabBar", FontRole::Heading));
    // Connected while there are no tabs yet, so that the change of index from adding the first one
    // is passed on too.
    connect(m_tabs, &QTabWidget::currentChanged, this, &ControlLayoutWidget::currentTabChanged);
    layout.addWidget(m_tabs);
}

void ControlLayoutWidget::AddRollUp(OVRollUpControl* panel)
{
    if (!m_column)
        return;
    panel->AddSpacing(kSpaceAfterPanel);
    m_column->addWidget(panel, 0, Qt::AlignRight);
}

void ControlLayoutWidget::InsertWidget(QWidget* widget)
{
    if (m_column)
        m_column->insertWidget(m_insertionIndex++, widget, 0, Qt::AlignTop);
}

void ControlLayoutWidget::Reveal(OVRollUpControl* panel)
{
    if (!m_scrollArea)
        return;
    // A panel that has just been expanded has neither its size nor its place yet.
    panel->layout()->activate();
    // The panel's own layout goes first, because the column places its panels by their sizes.
    m_column->activate();

    // The content with room around it, and in any case the title above it.
    m_scrollArea->ensureWidgetVisible(panel->GetContentWidget(), kRevealMargin, kRevealMargin);
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // In the coordinates of the scrolled frame, which are those of the bar: with the title at 300
    // and the bar at 320 the pane scrolls back to 300.
    const int panelTop = panel->mapTo(m_scrollArea->widget(), QPoint()).y();
    if (panelTop < bar->value())
        bar->setValue(panelTop);
}

QSize ControlLayoutWidget::sizeHint() const
{
    if (!m_column)
        return QWidget::sizeHint();
    // The bar is always shown, so its width always counts: a column of 400 and a bar of 14 ask for
    // 414.
    return {m_column->sizeHint().width() + m_scrollArea->verticalScrollBar()->sizeHint().width(),
            QWidget::sizeHint().height()};
}
