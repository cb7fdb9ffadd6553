/*
 * Shows a turning icon once a wait has become long. Schedule restarts a clock and books a look at
 * it, Display starts the turning if the clock allows, and Stop invalidates the clock, so that
 * looks still pending do nothing.
 */
#include "UILib/scene/preview/ActivityIndicator.h"

#include "UILib/widgets/theme/HiDpi.h"

namespace {

constexpr int kDelayMs = 1500;
constexpr int kLongestUnshownMs = 999;
constexpr int kStepMs = 66;
constexpr double kDegreesPerStep = 24;

} // namespace

ActivityIndicator::ActivityIndicator(QGraphicsItem* parent)
    : QGraphicsPixmapItem(LoadHiDpiPixmap(":/icons/activity"), parent)
{
    hide();
    setFlag(ItemIgnoresTransformations);
    setTransformationMode(Qt::SmoothTransformation);
    setOffset(-QRectF({}, QSizeF(pixmap().size()) / pixmap().devicePixelRatio()).center());
    setZValue(1);

    m_step.callOnTimeout([this] { setRotation(rotation() + kDegreesPerStep); });
}

void ActivityIndicator::Schedule()
{
    if (m_step.isActive())
        return;
    m_clock.start();
    setRotation(0);
    // Each request looks once. Bound to a member, no look outlives the spinner.
    QTimer::singleShot(kDelayMs, &m_step, [this] { Display(); });
}

// With requests at 0 and 600 ms, the look at 1500 finds only 900 ms passed and leaves it to the
// one at 2100.
void ActivityIndicator::Display()
{
    if (m_clock.isValid() && scene() && m_clock.elapsed() > kLongestUnshownMs && !m_step.isActive()) {
        show();
        m_step.start(kStepMs);
    }
}

void ActivityIndicator::Stop()
{
    m_clock.invalidate();
    m_step.stop();
    hide();
}
