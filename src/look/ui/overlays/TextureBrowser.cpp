/*
 * Builds one box per overlay kind plus two protection controls, and turns their separate signals
 * into a single keyed ValueChanged stream. Changes made by the user run through Report, which
 * raises m_reporting while listeners are called, so that a value they hand straight back through
 * SetValueWithKey is dropped. Layer texts from outside go to the box whose Kind matches the key.
 * The boxes also work together through the panel: the categories of each picker are collected in
 * m_categories and given to all of them, and the checked states decide whether the protection
 * controls are enabled.
 */
#include "look/ui/overlays/TextureBrowser.h"

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/filter/LookKeys.h"
#include "look/ui/overlays/OverlayLayerBox.h"
#include "look/ui/overlays/TextureSwitchControl.h"

#include <QBoxLayout>
#include <QScopedValueRollback>

TextureBrowser::TextureBrowser(const WindowSessionLink& session, VignetteCenterControl::PointMapper mapToImage)
{
    // Installed as the panel's layout first, because AddLayerBoxes adds to layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(4);

    const int labelWidth =
        GetMaxTextWidth({OverlayLayerBox::tr("Opacity"), OverlayLayerBox::tr("Zoom"), tr("Protect")});
    AddLayerBoxes(session, labelWidth);

    // The slider's reports become the panel's, under the key of the protection.
    m_protect = new IntSliderControl(
        {}, tr("Protect"),
        tr("Increase the protection amount to reduce the influence of light effects and textures on the image"), 0, 100,
        labelWidth);
    const int protectDefault = ParameterRegistry::DefaultOf(Key::ProtectCenter).toInt();
    m_protect->SetDefaultValue(protectDefault);
    // Set before ValueChanged is connected below, so the default is shown without being reported.
    m_protect->SetValueAndNotify(protectDefault);
    m_protectLocation = new VignetteCenterControl(
        Key::TextureCenter, std::move(mapToImage), tr("Protect Location:"),
        tr("Protect an area by clicking this button and then selecting a point in the preview area"));
    for (ParameterControl* control : std::initializer_list<ParameterControl*>{m_protect, m_protectLocation}) {
        control->setContentsMargins(5, 0, 5, 0); // In line with the sliders inside the groups.
        column->addWidget(control);
        connect(control, &ParameterControl::AddUndoStep, this, &ParameterControl::AddUndoStep);
    }
    connect(m_protect, &ParameterControl::ValueChanged, this,
            [this](FourCC, const QVariant& value) { Report(Key::ProtectCenter, value); });
    connect(m_protectLocation, &ParameterControl::ValueChanged, this, &TextureBrowser::Report);
    // Works out the first state; later ones follow the boxes' toggled signal.
    UpdateProtectControls();
}

void TextureBrowser::AddLayerBoxes(const WindowSessionLink& session, int labelWidth)
{
    // Values follow the field order of OverlayBoxOptions: the border's 1.5, 1.1, true, false mean
    // zoom up to 1.5 with its middle at 1.1, an invert option and no opacity slider.
    const OverlayBoxOptions groups[] = {
        {Key::BorderLayer, tr("Border"), tr("Choose a border"), tr("Randomly choose a similar border"), "TextureBorder",
         1.5, 1.1, true, false},
        {Key::LightLeakLayer, tr("Light Effect"), tr("Choose a light leak effect"),
         tr("Randomly choose a similar light leak effect"), "TextureLeak", 2, 1.5, false, true},
        {Key::TexturesLayer, tr("Texture"), tr("Choose a texture effect"), tr("Randomly choose a similar effect"),
         "TextureDS", 2, 1.5, true, true},
    };
    for (const OverlayBoxOptions& options : groups) {
        auto* box = m_boxes.emplace_back(new OverlayLayerBox(session, options, labelWidth));
        layout()->addWidget(box);
        layout()->addWidget(CreateHorizontalLine());
        connect(box, &OverlayLayerBox::LayerChanged, this,
                [this, box](const QString& text) { Report(box->Kind(), text); });
        connect(box, &OverlayLayerBox::AddUndoStep, this, &ParameterControl::AddUndoStep);
        connect(box, &QGroupBox::toggled, this, &TextureBrowser::UpdateProtectControls);
        connect(box->Picker(), &TextureSwitchControl::categoriesUpdated, this, &TextureBrowser::OnCategoriesUpdated);
    }
}

QVector<FourCC> TextureBrowser::GetKeys() const
{
    return {Key::BorderLayer,    Key::TexturesLayer, Key::LightLeakLayer,
            Key::TextureOpacity, Key::ProtectCenter, Key::TextureCenter};
}

void TextureBrowser::SetValueWithKey(FourCC key, const QVariant& value)
{
    // An empty value is ignored, not taken as clearing a layer.
    if (m_reporting || value.toString().isEmpty())
        return;
    if (key == Key::ProtectCenter)
        m_protect->SetValueAndNotify(value.toInt());
    for (OverlayLayerBox* box : m_boxes) {
        if (box->Kind() == key)
            box->ApplyLayerText(value.toString());
    }
}

void TextureBrowser::RandomizeForPaste(MediaParams& pasted)
{
    // Only a box whose random button is being handled contributes. If it has no text to offer, the
    // pasted value stays as it was.
    for (OverlayLayerBox* box : m_boxes) {
        if (const QString text = box->IsRandomizing() ? box->MakeRandomizedLayerText() : QString(); !text.isEmpty())
            pasted.SetValue(box->Kind(), text);
    }
}

void TextureBrowser::Report(FourCC key, const QVariant& value)
{
    // Puts back the previous value instead of plain false, so a report nested in another does not
    // lift the guard early.
    const QScopedValueRollback reporting(m_reporting, true);
    emit ValueChanged(key, value);
}

void TextureBrowser::OnCategoriesUpdated(FourCC kind, const QStringList& categories)
{
    // Replaces only this kind's list; the whole map then goes to every picker, the sender's
    // included.
    m_categories[kind] = categories;
    for (OverlayLayerBox* box : m_boxes)
        box->Picker()->SetCategoryMap(m_categories);
}

void TextureBrowser::UpdateProtectControls()
{
    // The border does not count, so with only its box checked both controls are disabled.
    const bool needed = std::ranges::any_of(
        m_boxes, [](const OverlayLayerBox* box) { return box->Kind() != Key::BorderLayer && box->isChecked(); });
    m_protect->setEnabled(needed);
    m_protectLocation->setEnabled(needed);
}
