#include "UILib/widgets/controls/ParameterControl.h"

#include "FrameworkLib/params/ParameterRegistry.h"

void ParameterControl::setToDefault()
{
    for (const FourCC key : GetKeys()) {
        if (!ParameterRegistry::IsRegistered(key))
            continue;
        const QVariant value = ParameterRegistry::DefaultOf(key);
        {
            // Unblocked, a switch would report the push itself, and close an undo step with it.
            const QSignalBlocker blocker(this);
            SetValueWithKey(key, value);
        }
        emit ValueChanged(key, value);
    }
}

void SingleKeyControl::SetValueWithKey(FourCC key, const QVariant& value)
{
    if (key == m_key)
        ShowValue(value);
}
