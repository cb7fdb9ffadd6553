#pragma once

#include "UILib/widgets/color/DominantComponentId.h"
#include "ovlib/color/OVColor.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <vector>

class OVColorShowLabel;
class OVColSpinBox;
class OVPercentSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

/// The colour dialog's swatch, number fields and choice of dominant component. It holds the dialog's colour: RGB, or
/// CMYK while the inks typed or given last are the authority.
class OVColorShower : public QWidget {
    Q_OBJECT

public:
    /// Offers inks when the program serves the image editor's plug-in and the filter takes CMYK colours.
    OVColorShower(QWidget* parent, const OVColor& color);

    QColor CurrentColor() const { return m_current; }

    /// The CMYK colour of the inks when they were typed or given last, otherwise the RGB colour.
    OVColor CurrentColorValue() const;

    const OVColor& StartingColor() const;

    /// Takes a colour, inks and all, without a signal.
    void SetColorValue(const OVColor& color);

    DominantComponentId DominantComponent() const { return m_dominant; }

    /// Checks the radio button of `id`, or none for an id that names no component.
    void SetDominantComponent(DominantComponentId id);

    void RetranslateUi();

signals:
    void currentColorChanged(const QColor& color);
    void DominantColorComponentChanged(DominantComponentId id);

public slots:
    /// Takes a colour picked elsewhere, without a signal.
    void setColor(const QColor& color);
    void setColorAndEmitColorChanged(const OVColor& color);
    void rgbEd();
    void hsvEd();
    void CMYKEdited();
    void RawHexEdited(const QString& text);
    void HSV_H_Radio_Toggle(bool checked);
    void HSV_S_Radio_Toggle(bool checked);
    void HSV_V_Radio_Toggle(bool checked);
    void RGB_R_Radio_Toggle(bool checked);
    void RGB_G_Radio_Toggle(bool checked);
    void RGB_B_Radio_Toggle(bool checked);
    void currentColorRequested();

private:
    void BuildGrid();
    void RadioToggled(DominantComponentId id, bool checked);
    void ShowHsb();
    void ShowRgb();
    void ShowHex();
    void ShowInksOfCurrentColor();
    void ShowInks();
    /// Shows the current colour in the swatch and tells the others.
    void Announce();

    std::array<float, 4> m_inks{255, 255, 255, 255}; ///< C, M, Y, K: 255 is no ink.
    QColor m_current;
    std::vector<std::pair<QLabel*, const char*>> m_labels; ///< With their untranslated texts.
    OVColSpinBox* m_hue = nullptr;
    OVPercentSpinBox* m_saturation = nullptr;
    OVPercentSpinBox* m_brightness = nullptr;
    std::array<OVColSpinBox*, 3> m_rgb{};
    QLineEdit* m_hex = nullptr;
    std::vector<OVPercentSpinBox*> m_cmyk; ///< Empty unless inks are offered.
    std::array<QRadioButton*, 6> m_radios{};
    OVColorShowLabel* m_swatch;
    bool m_cmykEnteredLast = false;
    bool m_cmykShown;
    DominantComponentId m_dominant = DominantComponentId::Brightness;
};
