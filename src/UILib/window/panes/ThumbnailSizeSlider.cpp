/*
 * Maps a slider position from 0 to 100 to a thumbnail size in pixels, and emits that size when the
 * position changes. The preference holds the position, not the pixels. It is written when the
 * mouse is released, so StepUp and StepDown change the size without storing it.
 */
#include "UILib/window/panes/ThumbnailSizeSlider.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/inputs/CustomSlider.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kTravel = 100;
constexpr int kSliderWidth = 120;
constexpr int kTickInterval = 60;

} // namespace

ThumbnailSizeSlider::ThumbnailSizeSlider(QWidget* parent) : QWidget(parent), m_slider(new CustomSlider(Qt::Horizontal))
{
    m_slider->setObjectName("GridSlider");
    m_slider->setFixedWidth(kSliderWidth);
    m_slider->setRange(0, kTravel);
    m_slider->setTickPosition(QSlider::TicksAbove);
    m_slider->setTickInterval(kTickInterval);
    // Comes after setRange, since the slider clamps to its range, and before the connections, so
    // restoring the position emits no ThumbnailSizeChanged.
    m_slider->setValue(Pref::BrowserThumbnailSize.Get());

    auto* label = new QLabel(tr("Thumbnails"));
    label->setStyleSheet(MakeFontStyleSheet("*", FontRole::Small));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(1);
    layout->addWidget(m_slider);
    layout->addWidget(label, 0, Qt::AlignHCenter);

    connect(m_slider, &QSlider::valueChanged, this, [this] { emit ThumbnailSizeChanged(ThumbnailSize()); });
    // Counted at the press, so a drag through many values is one event.
    connect(m_slider, &CustomSlider::mouseWentDown, this, [] { CountUsageEvent("ThumbSizeChanged"); });
    connect(m_slider, &CustomSlider::mouseWasReleased, this,
            [this] { Pref::BrowserThumbnailSize.Set(m_slider->value()); });
}

// Position 0 gives 100 pixels, 50 gives 153 and 100 gives 400.
int ThumbnailSizeSlider::ThumbnailSize() const
{
    // Finer at the small end, where a few pixels make another column.
    return static_cast<int>(std::pow(m_slider->value(), 2.5) * 300 / 100000 + 100);
}

void ThumbnailSizeSlider::StepUp()
{
    // Zero times 3 / 2 would stay zero, so the first step goes to 20; then come 30, 45, 67 and
    // 100, where the slider's range stops it.
    m_slider->setValue(m_slider->value() == 0 ? kTravel / 5 : m_slider->value() * 3 / 2);
}

void ThumbnailSizeSlider::StepDown()
{
    // Integer division rounds down, so repeated steps do reach 0: 5, 3, 2, 1, 0.
    m_slider->setValue(m_slider->value() * 2 / 3);
}
