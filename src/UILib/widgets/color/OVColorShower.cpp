#include "UILib/widgets/color/OVColorShower.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/HostKind.h"
#include "UILib/widgets/color/OVColorShowLabel.h"
#include "ovlib/geometry/OVMath.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr int kRgbRow = 4;
constexpr int kHexRow = 7;
constexpr int kComponentColumn = 1;
constexpr int kInkColumn = 5;

int ToPercent(int byte)
{
    return RoundToInt(byte * 100 / 255.0);
}

int ByteOf(const QSpinBox* percentBox)
{
    return percentBox->value() * 255 / 100;
}

void ShowValues(const std::vector<QSpinBox*>& boxes, std::array<int, 4> values)
{
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QSignalBlocker blocker(boxes[i]);
        boxes[i]->setValue(values[i]);
    }
}

bool OffersCmyk()
{
    return CurrentHostKind() == HostKind::PlugIn && TheGeneralFilter && TheGeneralFilter->filter->SupportsCmykEntry();
}

} // namespace

OVColorShower::OVColorShower(const OVColor& startingColor, DominantComponentId dominant, QWidget* parent)
    : QWidget(parent), m_dominant(dominant), m_swatch(new OVColorShowLabel(startingColor.ToQColor())),
      m_grid(new QGridLayout)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_swatch);
    layout->addSpacing(4);
    layout->addLayout(m_grid);
    m_grid->setVerticalSpacing(4);

    AddComponentFields();
    AddHexField(kHexRow);
    if (OffersCmyk()) {
        m_grid->setColumnMinimumWidth(kInkColumn - 1, 20);
        for (const QString& label : {tr("C:"), tr("M:"), tr("Y:"), tr("K:")})
            m_cmyk.push_back(AddField(int(m_cmyk.size()), kInkColumn, label, 100, tr("%"), Source::Cmyk));
    }

    connect(m_swatch, &OVColorShowLabel::colorReverted, this,
            [this, startingColor] { Take(startingColor, Source::Elsewhere); });
    connect(m_swatch, &OVColorShowLabel::colorDropped, this,
            [this](const QColor& color) { Take(OVColor(color), Source::Elsewhere); });
    Take(startingColor, Source::Elsewhere);
}

QSpinBox* OVColorShower::AddField(int row, int column, const QString& label, int maximum, const QString& unit,
                                  Source source)
{
    auto* box = new QSpinBox;
    box->setRange(0, maximum);
    connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this, source] { OnFieldEdited(source); });
    m_grid->addWidget(new QLabel(label), row, column);
    m_grid->addWidget(box, row, column + 1);
    m_grid->addWidget(new QLabel(unit), row, column + 2);
    return box;
}

void OVColorShower::AddComponentFields()
{
    m_hsb = {AddField(0, kComponentColumn, tr("H:"), 359, QChar(0xB0), Source::Hsb),
             AddField(1, kComponentColumn, tr("S:"), 100, tr("%"), Source::Hsb),
             AddField(2, kComponentColumn, tr("B:"), 100, tr("%"), Source::Hsb)};
    for (const QString& label : {tr("R:"), tr("G:"), tr("B:")})
        m_rgb.push_back(AddField(kRgbRow + int(m_rgb.size()), kComponentColumn, label, 255, {}, Source::Rgb));

    for (int index = 0; index <= int(DominantComponentId::Blue); ++index) {
        const auto id = DominantComponentId(index);
        auto* radio = new QRadioButton(this);
        radio->setChecked(id == m_dominant);
        m_grid->addWidget(radio, id < DominantComponentId::Red ? index : index + 1, 0);
        connect(radio, &QRadioButton::toggled, this, [this, id](bool checked) {
            if (checked) {
                m_dominant = id;
                emit edited();
            }
        });
    }
}

void OVColorShower::AddHexField(int row)
{
    m_hex = new QLineEdit;
    m_hex->setObjectName("hexField");
    m_hex->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_hex->setInputMask("Hh hh hh");
    connect(m_hex, &QLineEdit::textEdited, this, [this] { OnFieldEdited(Source::Hex); });
    m_grid->addWidget(new QLabel(tr("#")), row, 0, Qt::AlignRight);
    m_grid->addWidget(m_hex, row, kComponentColumn, 1, 2);
}

OVColor OVColorShower::CurrentColorValue() const
{
    return m_inks ? OVColor(ColorModel::CMYK, *m_inks) : OVColor(m_color);
}

void OVColorShower::OnFieldEdited(Source source)
{
    if (source == Source::Hsb) {
        // Kept as HSV, so that the hue survives a passage through grey.
        Show(QColor::fromHsv(m_hsb[0]->value(), ByteOf(m_hsb[1]), ByteOf(m_hsb[2])), std::nullopt, source);
        emit edited();
    } else if (source == Source::Rgb) {
        Take({m_rgb[0]->value(), m_rgb[1]->value(), m_rgb[2]->value()}, source);
    } else if (source == Source::Cmyk) {
        ColorComponents inks;
        for (std::size_t i = 0; i < inks.size(); ++i)
            inks[i] = std::int16_t(255 - ByteOf(m_cmyk[i]));
        Take({ColorModel::CMYK, inks}, source);
    } else {
        bool isNumber = false;
        const QRgb typed = m_hex->text().remove(' ').toUInt(&isNumber, 16);
        Take(OVColor(isNumber ? QColor(typed) : m_color), source);
    }
}

void OVColorShower::Take(const OVColor& color, Source source)
{
    Show(color.ToQColor(), color.model == ColorModel::CMYK ? std::optional(color.component) : std::nullopt, source);
    emit edited();
}

void OVColorShower::Show(const QColor& color, const std::optional<ColorComponents>& inks, Source source)
{
    m_color = color;
    m_inks = inks;
    m_swatch->SetNewColor(color);

    if (source != Source::Hsb)
        ShowValues(m_hsb, {color.hue(), ToPercent(color.saturation()), ToPercent(color.value())});
    if (source != Source::Rgb)
        ShowValues(m_rgb, {color.red(), color.green(), color.blue()});
    if (source != Source::Hex)
        m_hex->setText(color.name().mid(1));
    if (source != Source::Cmyk) {
        unsigned char components[4];
        CurrentColorValue().GetComponents(ColorModel::CMYK, components);
        const auto [c, m, y, k] = components;
        ShowValues(m_cmyk, {ToPercent(255 - c), ToPercent(255 - m), ToPercent(255 - y), ToPercent(255 - k)});
    }
}
