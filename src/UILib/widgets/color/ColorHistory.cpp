/*
 * Keeps a short list of colours in the preferences as text, one key per slot, and moves them up
 * one slot on each push.
 */
#include "UILib/widgets/color/ColorHistory.h"

#include "FrameworkLib/product/Preferences.h"

namespace {

QString SlotKey(int slot)
{
    return QString("ColorHistory/%1").arg(slot);
}

} // namespace

OVColor ColorHistory::GetColor(int slot)
{
    OVColor color;
    color.FromString(OpenPreferences().value(SlotKey(slot)).toString());
    return color;
}

void ColorHistory::Push(const OVColor& color)
{
    QSettings preferences = OpenPreferences();
    // Runs from the last slot down, so that each slot is read before it is overwritten.
    for (int slot = kSlotCount - 1; slot > 0; --slot)
        preferences.setValue(SlotKey(slot), GetColor(slot - 1).ToString());
    preferences.setValue(SlotKey(0), color.ToString());
}
