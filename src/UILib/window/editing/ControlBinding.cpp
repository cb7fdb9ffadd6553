/*
 * Files each control under its keys and shows values in them with their signals blocked, so that a
 * shown value does not return as an edit.
 */
#include "UILib/window/editing/ControlBinding.h"

namespace {

void ShowSilently(const QList<ParameterControl*>& controls, FourCC key, const QVariant& value)
{
    for (ParameterControl* control : controls) {
        const QSignalBlocker blocker(control);
        control->SetValueWithKey(key, value);
    }
}

} // namespace

void ControlBinding::Add(ParameterControl* control, bool isPrimary)
{
    for (const FourCC key : control->GetKeys()) {
        m_all[key].append(control);
        Controls& followers = m_followers[key];
        // After a plain A and a primary B, m_followers holds B alone, while m_all holds A and B.
        if (isPrimary && !followers.isEmpty())
            followers.removeFirst();
        followers.prepend(control);
    }
}

void ControlBinding::ShowValue(FourCC key, const QVariant& value) const
{
    ShowSilently(m_all.value(key), key, value);
}

void ControlBinding::ShowEdit(FourCC key, const QVariant& value) const
{
    ShowSilently(m_followers.value(key), key, value);
}
