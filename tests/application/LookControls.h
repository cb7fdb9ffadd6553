/*
 * Finds a window's slider by the key it edits and clicks on it, so that tests change a look
 * through the real control.
 */
#pragma once

#include "UILib/widgets/controls/SliderControl.h"
#include "support/WindowParts.h"

#include <QScrollArea>
#include <QSlider>

inline QSlider& SliderOf(const QWidget& window, FourCC key)
{
    for (const SliderControl* control : window.findChildren<SliderControl*>()) {
        if (control->GetKeys().contains(key))
            return *control->findChild<QSlider*>();
    }
    qFatal("The window has no such slider");
}

/// Scrolls to the key's slider and clicks at a fraction of its travel.
inline void Slide(const QWidget& window, FourCC key, double fraction)
{
    QSlider& slider = SliderOf(window, key);
    SettleLayouts();
    window.findChild<QScrollArea*>("rightScrollWidget")->ensureWidgetVisible(&slider);
    // At a fraction of 0.8, a slider 200 pixels wide is clicked at x = 160.
    ClickAt(slider, {static_cast<int>(slider.width() * fraction), slider.height() / 2});
}
