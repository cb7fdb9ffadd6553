/*
 * Moves the preview, both opacities, the tool bar and the mask together from one running share
 * between 0 and 1. Start stores the plan and shows its first step, the animation feeds Step, and
 * the end resets mask, browser and stacking before `finished` is emitted. The plan's preview must
 * live until then.
 */
#include "UILib/scene/preview/PreviewTransition.h"

#include "UILib/scene/preview/PreviewItem.h"

#include <QGraphicsScene>
#include <QWidget>

namespace {

/// Above the browser, below the docks.
constexpr double kFlyingZ = 1.4;
constexpr double kMaskZ = 1.5;

} // namespace

PreviewTransition::PreviewTransition(QGraphicsScene& scene, QGraphicsItem& browser)
    : m_browser(browser), m_mask(scene.addPixmap({}))
{
    m_mask->setZValue(kMaskZ);
    m_animation.setKeyValues({{0, 0.0}, {1, 1.0}});
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& share) {
        // Step dereferences the plan's preview, which is null before the first Start.
        if (m_animation.state() == QAbstractAnimation::Running)
            Step(share.toDouble());
    });
    connect(&m_animation, &QVariantAnimation::finished, this, [this] {
        // Lands exactly on the target, whatever share came last.
        Step(1);
        m_mask->setPixmap({});
        m_browser.setOpacity(1);
        m_plan.preview->setZValue(0);
        emit finished();
    });
}

void PreviewTransition::Start(const Plan& plan, int milliseconds)
{
    m_plan = plan;
    m_mask->setPixmap(plan.mask);
    plan.preview->setZValue(kFlyingZ);
    Step(0);
    m_animation.setDuration(milliseconds);
    m_animation.start();
}

void PreviewTransition::Step(double share)
{
    // At share 0.25 an opening has the browser at 0.76 opacity; a closing has the preview at 0.75
    // and the browser at 0.25.
    m_plan.preview->SetGeometry(m_plan.from.Towards(m_plan.to, share));
    m_plan.preview->setOpacity(m_plan.opening ? 1 : 1 - share);
    // Opening, the browser is still faintly there at the last step.
    m_browser.setOpacity(m_plan.opening ? 1.01 - share : share);

    const QPoint travel = m_plan.toolBarTo.topLeft() - m_plan.toolBarFrom.topLeft();
    const QRect toolBar = m_plan.toolBarFrom.translated(travel * share);
    if (m_plan.toolBar)
        m_plan.toolBar->setGeometry(toolBar);
    m_mask->setPos(toolBar.x(), toolBar.y() + toolBar.height());
}
