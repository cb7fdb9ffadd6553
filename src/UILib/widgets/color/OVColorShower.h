#pragma once

#include "UILib/widgets/color/ColorCoordinates.h"
#include "ovlib/color/OVColor.h"

#include <QWidget>

#include <optional>
#include <vector>

class OVColorShowLabel;
class QGridLayout;
class QLineEdit;
class QSpinBox;

/// The colour dialog's swatch, number fields and choice of dominant component. It holds the dialog's colour.
class OVColorShower : public QWidget {
    Q_OBJECT

public:
    OVColorShower(const OVColor& startingColor, DominantComponentId dominant, QWidget* parent = nullptr);

    QColor CurrentColor() const { return m_color; }

    /// CMYK when inks were typed or given last, otherwise RGB.
    OVColor CurrentColorValue() const;

    DominantComponentId DominantComponent() const { return m_dominant; }

    /// Shows a colour that was picked elsewhere, without a signal.
    void setColor(const QColor& color) { Show(color, std::nullopt, Source::Elsewhere); }

signals:
    /// The user changed the colour or the dominant component here.
    void edited();

private:
    /// The fields that a colour was typed into, which keep what was typed.
    enum class Source { Elsewhere, Hsb, Rgb, Hex, Cmyk };

    QSpinBox* AddField(int row, int column, const QString& label, int maximum, const QString& unit, Source source);
    void AddComponentFields();
    void AddHexField(int row);
    void OnFieldEdited(Source source);
    void Take(const OVColor& color, Source source);
    void Show(const QColor& color, const std::optional<ColorComponents>& inks, Source source);

    QColor m_color;
    std::optional<ColorComponents> m_inks;
    DominantComponentId m_dominant;
    OVColorShowLabel* m_swatch;
    QGridLayout* m_grid;
    std::vector<QSpinBox*> m_hsb;
    std::vector<QSpinBox*> m_rgb;
    std::vector<QSpinBox*> m_cmyk; ///< Empty unless the host works in CMYK too.
    QLineEdit* m_hex = nullptr;
};
