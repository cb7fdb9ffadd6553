#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <QMap>

/// Which controls stand for which parameter. The controls belong to their panels.
class ControlBinding {
public:
    /// A primary control takes the place of the key's latest one in `ShowEdit`.
    void Add(ParameterControl* control, bool isPrimary);

    /// The key's latest control; null when it has none.
    ParameterControl* ControlOf(FourCC key) const { return m_followers.value(key).value(0); }

    /// Shows a value of a whole set in every control of its key.
    void ShowValue(FourCC key, const QVariant& value) const;
    /// Shows a single edit in the key's controls that have not been displaced.
    void ShowEdit(FourCC key, const QVariant& value) const;

private:
    using Controls = QList<ParameterControl*>;

    QMap<FourCC, Controls> m_all;       ///< The earliest first.
    QMap<FourCC, Controls> m_followers; ///< The latest first.
};
