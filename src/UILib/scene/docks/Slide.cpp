/*
 * Holds the fraction shown and changes it by animation or at once; either way the value passes
 * through Set, which emits moved only if it differs.
 */
#include "UILib/scene/docks/Slide.h"

Slide::Slide(bool shown) : m_shown(shown ? 1 : 0)
{
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { Set(value.toDouble()); });
    // Lands on exactly 0 or 1, which the docks and the film strip test for with plain equality.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { Set(m_animation.endValue().toDouble()); });
}

void Slide::AnimateTo(bool shown, int milliseconds, std::optional<double> from)
{
    m_animation.stop();
    if (from)
        Set(*from);
    {
        // A stopped animation reports a value for its old time whenever its range is changed.
        const QSignalBlocker blocker(m_animation);
        m_animation.setDuration(milliseconds);
        m_animation.setKeyValues({{0, m_shown}, {1, shown ? 1.0 : 0.0}});
    }
    m_animation.start();
}

void Slide::JumpTo(double shown)
{
    m_animation.stop();
    Set(shown);
}

void Slide::Set(double shown)
{
    if (std::exchange(m_shown, shown) != shown)
        emit moved();
}
