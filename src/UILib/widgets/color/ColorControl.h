#pragma once

#include "UILib/widgets/controls/ParameterControl.h"
#include "ovlib/color/OVColor.h"

class ColorControlSwatch;
class Eyedropper;
class QMenu;

/// A colour parameter, held as the text of an `OVColor`: a label, a swatch that opens the colour dialog, and a menu of
/// the host's colours, black, white and the colours picked last.
class ColorControl : public SingleKeyControl {
    Q_OBJECT

public:
    ColorControl(FourCC key, const QString& label, const QString& toolTip, bool offersEyedropper);

    OVColor GetColor() const;

signals:
    /// The user chose a colour.
    void valueChanged(const OVColor& color);

protected:
    void ShowValue(const QVariant& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void Commit(const OVColor& color);
    void CommitAndRemember(const OVColor& color);

    ColorControlSwatch* m_swatch;
    QMenu* m_menu;
    Eyedropper* m_eyedropper = nullptr;
    OVColor m_foreground;
    OVColor m_background;
};
