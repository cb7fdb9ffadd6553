#include "UILib/window/ControlLayoutWidget.h"

#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/window/TabWidget.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kSpaceAfterPanel = 4;
constexpr int kRevealMargin = 50;

} // namespace

ControlLayoutWidget::ControlLayoutWidget(QWidget* parent)
    : QWidget(parent), m_scrollArea(new TabWidget), m_column(new QVBoxLayout)
{
    setObjectName("settingsPane");
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* frame = new QFrame;
    frame->setObjectName("TabInner");
    frame->setLayout(m_column);
    m_column->setSizeConstraint(QLayout::SetFixedSize);
    m_column->setContentsMargins(2, 0, 0, 0);
    m_column->setSpacing(0);

    m_scrollArea->setObjectName("rightScrollWidget");
    m_scrollArea->viewport()->setObjectName("parameterPane");
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->SetWheelEnabled(false);
    m_scrollArea->setWidget(frame);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_scrollArea);
}

void ControlLayoutWidget::AddRollUp(OVRollUpControl* panel)
{
    panel->AddSpacing(kSpaceAfterPanel);
    m_column->addWidget(panel, 0, Qt::AlignRight);
}

void ControlLayoutWidget::InsertWidget(QWidget* widget)
{
    m_column->insertWidget(m_insertionIndex++, widget, 0, Qt::AlignTop | Qt::AlignHCenter);
}

void ControlLayoutWidget::Reveal(OVRollUpControl* panel)
{
    // A panel that has just been expanded has neither its size nor its place yet.
    panel->layout()->activate();
    m_column->activate();

    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    const int bottomInView = panel->geometry().bottom() + kRevealMargin - m_scrollArea->viewport()->height();
    bar->setValue(std::min(panel->y(), std::max(bar->value(), bottomInView)));
}

QSize ControlLayoutWidget::sizeHint() const
{
    return {m_column->sizeHint().width() + m_scrollArea->verticalScrollBar()->sizeHint().width(),
            QWidget::sizeHint().height()};
}
