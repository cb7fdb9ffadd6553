#include "UILib/presets/browser/SettingsSplitter.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/controls/OVRollUpControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr Preference<QStringList> kSizes{"FilterDialog/SettingsSplitterSizes"};
constexpr int kRollUpMinimumHeight = 150;
constexpr int kHandleWidth = 6;

/// A black bar with four dots.
class SettingsResizeHandle : public QSplitterHandle {
public:
    explicit SettingsResizeHandle(SettingsSplitter* splitter) : QSplitterHandle(Qt::Vertical, splitter)
    {
        setCursor(Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QSplitterHandle::mousePressEvent(event);
        m_pressY = event->globalY();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        QSplitterHandle::mouseMoveEvent(event);
        if (event->buttons().testFlag(Qt::LeftButton) && m_pressY - event->globalY() > kRollUpMinimumHeight)
            static_cast<SettingsSplitter*>(splitter())->PullRollUpOpen();
    }

    void paintEvent(QPaintEvent*) override
    {
        constexpr double kDotRadius = 2;
        constexpr double kDotPitch = 7;

        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::darkGray);
        for (const double place : {-1.5, -0.5, 0.5, 1.5})
            painter.drawEllipse(QRectF(rect()).center() + QPointF(place * kDotPitch, 0), kDotRadius, kDotRadius);
    }

private:
    int m_pressY = 0;
};

} // namespace

SettingsSplitter::SettingsSplitter(QWidget* presets, OVRollUpControl* folderRollUp)
    : QSplitter(Qt::Vertical), m_rollUp(folderRollUp)
{
    setChildrenCollapsible(false);
    setHandleWidth(kHandleWidth);
    addWidget(presets);
    addWidget(folderRollUp);

    for (const QString& size : kSizes.Get())
        m_savedSizes << size.toInt();
    if (m_savedSizes.size() != count())
        m_savedSizes = {600, 400}; // Shared out in this proportion, whatever the height.

    FitRollUp(folderRollUp->LoadExpandedState());
    connect(folderRollUp, &OVRollUpControl::VisibilityToggled, this, [this](bool expanded) {
        if (!expanded)
            m_savedSizes = sizes();
        FitRollUp(expanded);
    });
}

SettingsSplitter::~SettingsSplitter()
{
    // A splitter that was never laid out has no sizes worth keeping.
    QStringList stored;
    for (const int size : m_rollUp->IsExpanded() && !sizes().contains(0) ? sizes() : m_savedSizes)
        stored << QString::number(size);
    kSizes.Set(stored);
}

void SettingsSplitter::PullRollUpOpen()
{
    if (m_rollUp->IsExpanded())
        return;
    m_savedSizes = {height() - kHandleWidth - kRollUpMinimumHeight, kRollUpMinimumHeight};
    m_rollUp->ShowHideChildren();
}

QSplitterHandle* SettingsSplitter::createHandle()
{
    return new SettingsResizeHandle(this);
}

void SettingsSplitter::FitRollUp(bool expanded)
{
    if (expanded) {
        m_rollUp->setMaximumHeight(QWIDGETSIZE_MAX);
        m_rollUp->setMinimumHeight(kRollUpMinimumHeight);
        setSizes(m_savedSizes);
    } else {
        m_rollUp->setFixedHeight(m_rollUp->sizeHint().height());
    }
}
