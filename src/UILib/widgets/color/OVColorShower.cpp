/*
 * Holds the current colour in `m_current` and keeps the HSB, RGB, hexadecimal and CMYK fields in
 * step with it. An edit in one group sets `m_current`, refreshes the other groups and ends in
 * `Announce`, which updates the swatch and tells the listeners. `m_cmykEnteredLast` decides
 * whether the result is the inks in `m_inks` or `m_current`. The radio buttons choose the dominant
 * component, which is passed on by signal.
 */
#include "UILib/widgets/color/OVColorShower.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/HostKind.h"
#include "UILib/widgets/color/HexStringValidator.h"
#include "UILib/widgets/color/OVColSpinBox.h"
#include "UILib/widgets/color/OVColorShowLabel.h"
#include "UILib/widgets/color/OVPercentSpinBox.h"
#include "ovlib/color/ColorManager.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

constexpr float kByteScale = 255;
constexpr int kInkColumn = 6;
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;

// Asked once, when the widget is built. The pointer has to be tested before the filter is asked.
bool OffersInks()
{
    const HostKind host = CurrentHostKind();
    return host != HostKind::Standalone && host != HostKind::ExternalEditor && TheGeneralFilter &&
           TheGeneralFilter->filter->SupportsCmykEntry();
}

template <typename Box>
void ShowValue(Box* box, int value)
{
    // Without this, showing a value would run `hsvEd` or `rgbEd` as if it had been typed, and the
    // colour would be worked out again from the boxes.
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

} // namespace

OVColorShower::OVColorShower(QWidget* parent, const OVColor& color)
    : QWidget(parent), m_current(color.ToQColor()), m_swatch(new OVColorShowLabel(color, this)),
      m_cmykShown(OffersInks())
{
    auto* layout = new QVBoxLayout(this);
    m_swatch->setFixedSize(60, 60);
    layout->addWidget(m_swatch);
    connect(m_swatch, &OVColorShowLabel::colorReverted, this, &OVColorShower::setColorAndEmitColorChanged);
    // A dropped colour becomes the dialog's, so that the upper half never shows a colour that OK would not give.
    connect(m_swatch, &OVColorShowLabel::colorDropped, this,
            [this](QRgb rgb) { setColorAndEmitColorChanged(OVColor::FromQColor(QColor(rgb))); });
    BuildGrid();
}

void OVColorShower::BuildGrid()
{
    auto* grid = new QGridLayout;
    // The constructor has installed a `QVBoxLayout` by now, which this cast relies on.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
    const int spacing = grid->spacing();
    grid->setContentsMargins(spacing, spacing, spacing, spacing);
    grid->setColumnMinimumWidth(4, 30);

    // The label stays empty here: its text is recorded untranslated, and `RetranslateUi` fills it
    // in.
    const auto addLabel = [this, grid](const char* text, int row, int column, Qt::Alignment alignment) {
        auto* label = new QLabel(this);
        if (text)
            m_labels.emplace_back(label, text);
        grid->addWidget(label, row, column, alignment);
        return label;
    };

    // Rows 1 to 3 and 5 to 7: radio button, name, number box, unit.
    m_hue = new OVColSpinBox(this);
    m_hue->setRange(0, 359);
    m_saturation = new OVPercentSpinBox(kByteScale, this);
    m_brightness = new OVPercentSpinBox(kByteScale, this);
    for (auto& box : m_rgb)
        box = new OVColSpinBox(this);
    m_hex = new QLineEdit(this);
    // Rows, radio buttons and `radioSlots` share the order of `DominantComponentId`: index 3 is
    // red in all three. Changing one means changing the others.
    const std::tuple<int, const char*, QSpinBox*, const char*> rows[] = {
        {1, QT_TRANSLATE_NOOP("OVColorDialog", "H:"), m_hue, nullptr},
        {2, QT_TRANSLATE_NOOP("OVColorDialog", "S:"), m_saturation, QT_TRANSLATE_NOOP("OVColorDialog", "%")},
        {3, QT_TRANSLATE_NOOP("OVColorDialog", "B:"), m_brightness, QT_TRANSLATE_NOOP("OVColorDialog", "%")},
        {5, QT_TRANSLATE_NOOP("OVColorDialog", "R:"), m_rgb[0], nullptr},
        {6, QT_TRANSLATE_NOOP("OVColorDialog", "G:"), m_rgb[1], nullptr},
        {7, QT_TRANSLATE_NOOP("OVColorDialog", "B:"), m_rgb[2], nullptr},
    };
    // `m_cmyk` stays empty when inks are not offered, so `ShowInks` then has nothing to fill.
    if (m_cmykShown) {
        for (int row = 1; row <= 4; ++row) {
            auto* box = new OVPercentSpinBox(kByteScale, this);
            m_cmyk.push_back(box);
            connect(box, qOverload<int>(&QSpinBox::valueChanged), this, &OVColorShower::CMYKEdited);
        }
    }
    for (int i = 0; i < int(m_radios.size()); ++i)
        m_radios[i] = new QRadioButton(this);

    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto& [row, name, box, unit] = rows[i];
        grid->addWidget(m_radios[i], row, 0, i == 0 ? Qt::Alignment(Qt::AlignRight) : Qt::Alignment());
        addLabel(name, row, 1, kLeft);
        grid->addWidget(box, row, 2);
        if (unit)
            addLabel(unit, row, 3, {});
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                i < 3 ? &OVColorShower::hsvEd : &OVColorShower::rgbEd);
    }
    grid->addWidget(new QLabel(QChar(0xB0), this), 1, 3);
    auto* gap = new QLabel(this);
    gap->setContentsMargins(0, 0, 0, 0);
    gap->setMaximumHeight(1);
    grid->addWidget(gap, 4, 1);
    // Done before the radio slots are connected, so it emits no `DominantColorComponentChanged`.
    m_radios[int(DominantComponentId::Brightness)]->setChecked(true);

    addLabel(QT_TRANSLATE_NOOP("OVColorDialog", "#"), 8, 0, kRight);
    m_hex->setObjectName("hexField");
    m_hex->setAlignment(kLeft);
    m_hex->setMaximumWidth(78);
    // Six digits and the two spaces of the input mask.
    m_hex->setMaxLength(8);
    m_hex->setValidator(new HexStringValidator(m_hex));
    // One required and five optional hexadecimal digits, in pairs.
    m_hex->setInputMask("Hh hh hh");
    grid->addWidget(m_hex, 8, 1, 1, 2);

    if (m_cmykShown) {
        const char* const inks[] = {QT_TRANSLATE_NOOP("OVColorDialog", "C:"), QT_TRANSLATE_NOOP("OVColorDialog", "M:"),
                                    QT_TRANSLATE_NOOP("OVColorDialog", "Y:"), QT_TRANSLATE_NOOP("OVColorDialog", "K:")};
        for (int i = 0; i < 4; ++i) {
            addLabel(inks[i], i + 1, kInkColumn, kRight);
            grid->addWidget(m_cmyk[i], i + 1, kInkColumn + 1);
            addLabel(QT_TRANSLATE_NOOP("OVColorDialog", "%"), i + 1, kInkColumn + 2, {});
        }
    }

    const std::array<void (OVColorShower::*)(bool), 6> radioSlots{
        &OVColorShower::HSV_H_Radio_Toggle, &OVColorShower::HSV_S_Radio_Toggle, &OVColorShower::HSV_V_Radio_Toggle,
        &OVColorShower::RGB_R_Radio_Toggle, &OVColorShower::RGB_G_Radio_Toggle, &OVColorShower::RGB_B_Radio_Toggle};
    for (std::size_t i = 0; i < m_radios.size(); ++i)
        connect(m_radios[i], &QRadioButton::toggled, this, radioSlots[i]);
    // `textEdited` reports what the user types, not a text set by code.
    connect(m_hex, &QLineEdit::textEdited, this, &OVColorShower::RawHexEdited);
}

void OVColorShower::RetranslateUi()
{
    // The context has to be the one that the `QT_TRANSLATE_NOOP` marks name, or no translation is
    // found.
    for (const auto& [label, text] : m_labels)
        label->setText(QCoreApplication::translate("OVColorDialog", text));
}

// The swatch keeps this colour from its construction on, so a cancelled dialog can give it back in
// its own model.
const OVColor& OVColorShower::StartingColor() const
{
    return m_swatch->StartingColor();
}

// Gives inks back as CMYK without a detour through RGB, which could change them. Each is rounded
// to the nearest whole number, as 127.6 to 128.
OVColor OVColorShower::CurrentColorValue() const
{
    if (!m_cmykEnteredLast)
        return OVColor::FromQColor(m_current);
    ColorComponents inks{};
    for (std::size_t i = 0; i < inks.size(); ++i)
        inks[i] = static_cast<std::int16_t>(std::floor(m_inks[i] + 0.5F));
    return {ColorModel::CMYK, inks};
}

// Emits nothing itself; a caller that wants the field and the strip to follow has to send the
// colour on.
void OVColorShower::SetColorValue(const OVColor& color)
{
    m_current = color.ToQColor();
    // A CMYK colour keeps its own inks and counts as entered last, so accepting it unedited gives
    // CMYK again. For other models the ink boxes show converted values.
    if (color.model == ColorModel::CMYK) {
        for (std::size_t i = 0; i < m_inks.size(); ++i)
            m_inks[i] = color.component[i];
        ShowInks();
        m_cmykEnteredLast = true;
    } else {
        ShowInksOfCurrentColor();
        m_cmykEnteredLast = false;
    }
    ShowHsb();
    ShowRgb();
    ShowHex();
    m_swatch->SetNewColor(OVColor::FromQColor(m_current));
}

// Serves the swatch: neither the field nor the strip knows of a click or drop there, so they have
// to be told.
void OVColorShower::setColorAndEmitColorChanged(const OVColor& color)
{
    SetColorValue(color);
    emit currentColorChanged(m_current);
}

// Refreshes all the groups, as none of them is the source. A pick also ends an ink entry, so the
// result is RGB from here on.
void OVColorShower::setColor(const QColor& color)
{
    m_cmykEnteredLast = false;
    m_current = color;
    ShowHsb();
    ShowRgb();
    ShowHex();
    ShowInksOfCurrentColor();
    m_swatch->SetNewColor(OVColor::FromQColor(m_current));
}

// Changes nothing: it repeats the colour for widgets that ask for it after a change of the
// dominant component.
void OVColorShower::currentColorRequested()
{
    emit currentColorChanged(m_current);
}

void OVColorShower::SetDominantComponent(DominantComponentId id)
{
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        QRadioButton* radio = m_radios[i];
        // Keeps `RadioToggled` from running for each button; the one signal below stands for the
        // whole change. An id that names no component leaves all the buttons unchecked and is
        // still passed on.
        const QSignalBlocker blocker(radio);
        // An exclusive button that is checked cannot be unchecked on its own.
        radio->setAutoExclusive(false);
        radio->setChecked(int(i) == int(id));
        radio->setAutoExclusive(true);
    }
    m_dominant = id;
    emit DominantColorComponentChanged(id);
}

void OVColorShower::RadioToggled(DominantComponentId id, bool checked)
{
    // A switch toggles two buttons, the old one off and the new one on; only the second counts.
    if (!checked)
        return;
    m_dominant = id;
    emit DominantColorComponentChanged(id);
}

void OVColorShower::HSV_H_Radio_Toggle(bool checked)
{
    RadioToggled(DominantComponentId::Hue, checked);
}

void OVColorShower::HSV_S_Radio_Toggle(bool checked)
{
    RadioToggled(DominantComponentId::Saturation, checked);
}

void OVColorShower::HSV_V_Radio_Toggle(bool checked)
{
    RadioToggled(DominantComponentId::Brightness, checked);
}

void OVColorShower::RGB_R_Radio_Toggle(bool checked)
{
    RadioToggled(DominantComponentId::Red, checked);
}

void OVColorShower::RGB_G_Radio_Toggle(bool checked)
{
    RadioToggled(DominantComponentId::Green, checked);
}

void OVColorShower::RGB_B_Radio_Toggle(bool checked)
{
    RadioToggled(DominantComponentId::Blue, checked);
}

// Like the other edit handlers, leaves its own group alone, so that typed numbers are not replaced
// by ones worked back from the colour.
void OVColorShower::hsvEd()
{
    m_cmykEnteredLast = false;
    m_current.setHsv(m_hue->value(), m_saturation->ScaledValue(), m_brightness->ScaledValue());
    ShowRgb();
    ShowInksOfCurrentColor();
    ShowHex();
    Announce();
}

void OVColorShower::rgbEd()
{
    m_cmykEnteredLast = false;
    m_current.setRgb(m_rgb[0]->value(), m_rgb[1]->value(), m_rgb[2]->value());
    ShowHsb();
    ShowInksOfCurrentColor();
    ShowHex();
    Announce();
}

void OVColorShower::RawHexEdited(const QString& text)
{
    m_cmykEnteredLast = false;
    bool isNumber = false;
    // A partly typed value counts as typed: "12" is blue 0x12.
    const uint rgb = QString(text).remove(' ').toUInt(&isNumber, 16);
    // Empty text is not a number, so the colour stays until a digit is typed.
    if (!isNumber)
        return;
    m_current.setRgb(rgb);
    ShowHsb();
    ShowRgb();
    ShowInksOfCurrentColor();
    Announce();
}

void OVColorShower::CMYKEdited()
{
    m_cmykEnteredLast = true;
    ColorComponents inks{};
    for (std::size_t i = 0; i < m_inks.size(); ++i) {
        // An ink runs against its box: a scaled value of 255 is stored as 0, and 0 as 255.
        m_inks[i] = 255.0F - float(m_cmyk[i]->ScaledValue());
        inks[i] = static_cast<std::int16_t>(m_inks[i]);
    }
    ColorComponents rgb{};
    ColorManager::ConvertColorValue(ColorModel::CMYK, inks, ColorModel::RGB, rgb);
    // `m_current` takes the converted colour for display, while `m_inks` keeps the entry for
    // `CurrentColorValue`.
    m_current.setRgb(rgb[0], rgb[1], rgb[2]);
    ShowRgb();
    ShowHsb();
    ShowHex();
    Announce();
}

void OVColorShower::ShowHsb()
{
    // A grey has the hue -1, which the box raises to its minimum of 0.
    ShowValue(m_hue, m_current.hue());
    m_saturation->SetScaledValue(float(m_current.hsvSaturation()));
    m_brightness->SetScaledValue(float(m_current.value()));
}

void OVColorShower::ShowRgb()
{
    ShowValue(m_rgb[0], m_current.red());
    ShowValue(m_rgb[1], m_current.green());
    ShowValue(m_rgb[2], m_current.blue());
}

void OVColorShower::ShowHex()
{
    const QSignalBlocker blocker(m_hex);
    // Drops the alpha and pads to six digits: red 0, green 18 and blue 255 give "0012ff".
    m_hex->setText(QString("%1").arg(m_current.rgb() & 0xFFFFFF, 6, 16, QChar('0')));
}

// Fills only the boxes. `m_inks` keeps its old values, which `CurrentColorValue` does not read
// while `m_cmykEnteredLast` is false.
void OVColorShower::ShowInksOfCurrentColor()
{
    if (!m_cmykShown)
        return;
    const ColorComponents rgb{std::int16_t(m_current.red()), std::int16_t(m_current.green()),
                              std::int16_t(m_current.blue()), 255};
    ColorComponents inks{};
    ColorManager::ConvertColorValue(ColorModel::RGB, rgb, ColorModel::CMYK, inks);
    for (std::size_t i = 0; i < m_cmyk.size(); ++i)
        m_cmyk[i]->SetScaledValue(255.0F - float(inks[i]));
}

// Needs `m_inks` to be set first, and turns each ink round again: 55 is shown as a scaled value of
// 200.
void OVColorShower::ShowInks()
{
    for (std::size_t i = 0; i < m_cmyk.size(); ++i)
        m_cmyk[i]->SetScaledValue(255.0F - m_inks[i]);
}

// The edit handlers call this last, so listeners find the fields and the swatch already up to
// date.
void OVColorShower::Announce()
{
    m_swatch->SetNewColor(OVColor::FromQColor(m_current));
    emit currentColorChanged(m_current);
}
