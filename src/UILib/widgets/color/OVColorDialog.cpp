#include "UILib/widgets/color/OVColorDialog.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/color/OVColorLuminancePicker.h"
#include "UILib/widgets/color/OVColorPicker.h"
#include "UILib/widgets/color/OVColorShower.h"

#include <QBoxLayout>
#include <QDialogButtonBox>

namespace {

constexpr Preference<int> kDominantComponent{"Color Picker Component Id", int(DominantComponentId::Brightness)};

} // namespace

OVColorDialog::OVColorDialog(const OVColor& color, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_startingColor(color), m_shower(new OVColorShower(color, DominantComponentId(kDominantComponent.Get())))
{
    setWindowTitle(tr("Select Color"));
    auto* field = new OVColorPicker;
    auto* strip = new OVColorLuminancePicker;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);

    auto* fields = new QVBoxLayout;
    fields->addWidget(m_shower, 0, Qt::AlignLeft);
    fields->addSpacing(6);
    fields->addWidget(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(10);
    layout->addWidget(field, 0, Qt::AlignTop);
    layout->addWidget(strip, 0, Qt::AlignTop);
    layout->addLayout(fields);

    const auto showInPickers = [field, strip](const ColorCoordinates& coordinates) {
        field->SetCoordinates(coordinates);
        strip->SetCoordinates(coordinates);
    };
    const auto onPicked = [this, showInPickers](const ColorCoordinates& coordinates) {
        showInPickers(coordinates);
        m_shower->setColor(coordinates.ToColor());
    };
    const auto onEdited = [this, showInPickers] {
        showInPickers(ColorCoordinates::Of(m_shower->CurrentColor(), m_shower->DominantComponent()));
    };
    connect(field, &OVColorPicker::picked, this, onPicked);
    connect(strip, &OVColorLuminancePicker::picked, this, onPicked);
    connect(m_shower, &OVColorShower::edited, this, onEdited);
    onEdited();

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::accepted, this, [this] { kDominantComponent.Set(int(m_shower->DominantComponent())); });
}

OVColor OVColorDialog::RunModal()
{
    return exec() == Accepted ? m_shower->CurrentColorValue() : m_startingColor;
}
