/*
 * Divides the height between the presets and the folder roll-up and stores the division when the
 * splitter is destroyed. m_savedSizes holds the sizes for the expanded state; they are noted on
 * collapsing and given back on expanding. FitRollUp switches the height limits between the two
 * states, and a long upward drag on the handle opens a collapsed roll-up.
 */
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
        // Global, because the handle itself may move under the pointer during the drag.
        m_pressY = event->globalY();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        QSplitterHandle::mouseMoveEvent(event);
        // Pressed at 800, the drag opens the roll-up at 649 but not yet at 650. Further moves do
        // nothing, as PullRollUpOpen returns once it is open.
        if (event->buttons().testFlag(Qt::LeftButton) && m_pressY - event->globalY() > kRollUpMinimumHeight)
            static_cast<SettingsSplitter*>(splitter())->PullRollUpOpen();
    }

    /// A black bar with a row of dots across its middle, each as high as the bar less one pixel.
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setBrush(Qt::darkGray);
        painter.setRenderHint(QPainter::Antialiasing);

        const QRect bar = rect();
        const bool across = orientation() == Qt::Vertical;
        const int length = across ? bar.right() - bar.left() : bar.bottom() - bar.top();
        const int thickness = across ? bar.bottom() - bar.top() : bar.right() - bar.left();
        const double middle = (length + 1) * 0.5;
        const int last = static_cast<int>(middle + 2.5 * thickness);
        // A bar of 301 by 6 has thickness 5 and middle 150.5, so the dots start at 138, 145, 152
        // and 159, and 166 lies past the last place, 163. The thickness must be at least 1, or p
        // would never advance.
        for (int p = static_cast<int>(middle - 2.5 * thickness); p <= last; p = static_cast<int>(p + 1.5 * thickness)) {
            painter.drawEllipse(across ? QRect(QPoint(p, 1), QPoint(p + thickness - 1, thickness))
                                       : QRect(QPoint(1, p), QPoint(thickness, p + thickness - 1)));
        }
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
    // Compared after both widgets are added, so count() is 2; a missing or incomplete preference
    // falls back to the default.
    if (m_savedSizes.size() != count())
        m_savedSizes = {600, 400}; // Shared out in this proportion, whatever the height.

    FitRollUp(folderRollUp->LoadExpandedState());
    connect(folderRollUp, &OVRollUpControl::VisibilityToggled, this, [this](bool expanded) {
        // Read before FitRollUp fixes the roll-up at the height of its title.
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
    // Set before the toggle, whose slot hands them to setSizes: a height of 700 gives 544 and 150.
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
        // Lifts the fixed height of the collapsed state, which would otherwise hold the roll-up
        // down whatever setSizes asks for.
        m_rollUp->setMaximumHeight(QWIDGETSIZE_MAX);
        m_rollUp->setMinimumHeight(kRollUpMinimumHeight);
        setSizes(m_savedSizes);
    } else {
        m_rollUp->setFixedHeight(m_rollUp->sizeHint().height());
    }
}
