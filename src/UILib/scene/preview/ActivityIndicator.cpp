#include "UILib/scene/preview/ActivityIndicator.h"

#include "UILib/widgets/theme/HiDpi.h"

namespace {

constexpr int kDelayMs = 1500;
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

    m_delay.setSingleShot(true);
    m_delay.callOnTimeout([this] {
        show();
        m_step.start(kStepMs);
    });
    m_step.callOnTimeout([this] { setRotation(rotation() + kDegreesPerStep); });
}

void ActivityIndicator::Schedule()
{
    if (!m_step.isActive())
        m_delay.start(kDelayMs);
}

void ActivityIndicator::Stop()
{
    m_delay.stop();
    m_step.stop();
    setRotation(0);
    hide();
}
