/*
 * Keeps the settings of one overlay layer in m_layer and joins them to a group of controls. The
 * check box, buttons and sliders write to m_layer, and EmitLayer sends it out as text; Apply goes
 * the other way, from a text to m_layer and the controls. Slider moves are sent without an undo
 * step of their own, because the sliders' AddUndoStep signal is passed on separately. Previews
 * from the picker go straight out and leave m_layer alone.
 */
#include "look/ui/overlays/OverlayLayerBox.h"

#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/TextureDef.h"
#include "look/ui/overlays/TextureSwitchControl.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

constexpr QSize kIconSize(24, 24);

} // namespace

// The functions that create the sliders read m_options and m_layer, so the class has to declare
// those two before m_zoom and m_opacity.
OverlayLayerBox::OverlayLayerBox(const WindowSessionLink& session, const OverlayBoxOptions& options, int labelWidth)
    : QGroupBox(options.title), m_options(options), m_layer(DefaultOverlayLayer(options.kind)),
      m_picker(new TextureSwitchControl(session, options.kind, options.pickerToolTip)),
      m_zoom(CreateZoomSlider(labelWidth)), m_opacity(options.hasOpacity ? CreateOpacitySlider(labelWidth) : nullptr)
{
    setStyleSheet(MakeFontStyleSheet("QGroupBox", FontRole::Heading));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(2);
    grid->setColumnMinimumWidth(0, 50);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(3, 2);
    grid->addWidget(m_picker, 0, 1);
    grid->addLayout(CreateButtons(), 0, 2);
    for (SliderControl* slider : {m_zoom, m_opacity}) {
        if (slider) {
            // The row count grows with each slider, which puts zoom in row 1 and opacity, if there
            // is one, in row 2.
            grid->addWidget(slider, grid->rowCount(), 0, 1, 4);
            connect(slider, &SliderControl::AddUndoStep, this, &OverlayLayerBox::AddUndoStep);
        }
    }
    ConnectPicker();

    // An unchecked group disables what is in it.
    setCheckable(true);
    setChecked(m_layer.enabled);
    // QGroupBox emits `clicked` for the user's action and not for setChecked, so the call in Apply
    // does not come back here as a change by the user.
    connect(this, &QGroupBox::clicked, this, [this](bool checked) {
        m_layer.enabled = checked;
        EmitLayer(true);
        Count(checked ? "Enabled" : "Disabled");
    });
}

QLayout* OverlayLayerBox::CreateButtons()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    const auto addButton = [&](const QString& icon, const QString& toolTip, auto action) {
        auto* button = new QPushButton(LoadStateIcon(icon.arg("active"), {}, icon.arg("disabled")), {});
        button->setObjectName("textureFlipBtn");
        button->setIconSize(kIconSize);
        button->setToolTip(toolTip);
        connect(button, &QPushButton::clicked, this, action);
        column->addWidget(button);
    };

    addButton(":/icons/randomize_%1.png", m_options.randomToolTip, &OverlayLayerBox::ChooseAtRandom);
    addButton(":/icons/flipH_%1", tr("Flip horizontally"), [this] { Toggle(m_layer.flipHorizontal, "HFlip"); });
    addButton(":/icons/flipV_%1", tr("Flip vertically"), [this] { Toggle(m_layer.flipVertical, "VFlip"); });
    if (m_options.hasInvert) {
        addButton(":/icons/Invert_%1", tr("Invert brightness"), [this] { Toggle(m_layer.invert, "Invert"); });
    } else {
        // Keeps the column as tall as those of the other groups.
        auto* placeholder = new QPushButton;
        placeholder->setObjectName("dummyBtn");
        placeholder->setStyleSheet("QPushButton { background: transparent; border: none; }");
        placeholder->setIconSize(kIconSize);
        column->addWidget(placeholder);
    }
    column->addStretch();
    return column;
}

SliderControl* OverlayLayerBox::CreateZoomSlider(int labelWidth)
{
    auto* slider = new DoubleSliderControl(
        {}, tr("Zoom"), tr("Resize the texture to move it away from image content that you want visible"), labelWidth,
        1, m_options.largestZoom, 0.8, m_options.midZoom, 0.1);
    // A slider reports doubles; a value of another type is none of its.
    connect(slider, &SliderControl::ValueChanged, this, [this](FourCC, const QVariant& zoom) {
        if (zoom.userType() != QMetaType::Double)
            return;
        m_layer.zoom = zoom.toFloat();
        EmitLayer(false);
    });
    // The handler is already connected, so notifying also passes through m_layer and EmitLayer.
    slider->SetValueAndNotify(m_layer.zoom);
    slider->SetDefaultValue(m_layer.zoom);
    return slider;
}

SliderControl* OverlayLayerBox::CreateOpacitySlider(int labelWidth)
{
    auto* slider =
        new IntSliderControl({}, tr("Opacity"), tr("Make the texture more or less visible"), 5, 100, labelWidth);
    // The registered opacity is where a reset returns to; the panel starts at full opacity.
    slider->SetDefaultValue(100 * m_layer.opacity);
    connect(slider, &SliderControl::ValueChanged, this, [this](FourCC, const QVariant& percent) {
        if (percent.userType() != QMetaType::Int)
            return;
        m_layer.opacity = float(percent.toInt()) / 100;
        EmitLayer(false);
    });
    // Has to come after the default is set: the handler above puts 1 into m_layer.opacity, and the
    // registered value would be lost.
    slider->SetValueAndNotify(100);
    return slider;
}

void OverlayLayerBox::ConnectPicker()
{
    connect(m_picker, &TextureSwitchControl::TextureSelected, this, [this](FourCC, const QString& text, bool addUndo) {
        Apply(text, addUndo);
        EmitLayer(addUndo && !m_randomizing);
    });
    // A restore goes back to this text or to the last one that Apply took as committed, whichever
    // came later.
    connect(m_picker, &TextureSwitchControl::saveCurrentState, this,
            [this](FourCC) { m_savedText = TextureLayer::ToString(m_layer); });
    connect(m_picker, &TextureSwitchControl::restoreConfig, this, [this](FourCC) { ApplyLayerText(m_savedText); });
    // Only the text is sent on. As m_layer keeps the real settings, a preview can be dropped
    // without undoing anything here.
    connect(m_picker, &TextureSwitchControl::texturePreview, this,
            [this](FourCC, const QString& text) { emit LayerChanged(text); });
}

void OverlayLayerBox::Apply(const QString& text, bool committed)
{
    // An empty text means no layer, which is also what MakeRandomizedLayerText returns when it
    // finds no texture.
    if (text.isEmpty())
        return;
    if (committed)
        m_savedText = text;

    TextureLayer::FromString(m_layer, text);
    // The picker is asked first so that it selects the texture even for a disabled layer; with the
    // operands swapped, it would be skipped. A texture that it cannot select turns the layer off.
    m_layer.enabled = m_picker->SelectTextureByFile(m_layer.fileName) && m_layer.enabled;
    setChecked(m_layer.enabled);
    EmitLayer(committed);

    // The sliders answer through their handlers, which write the value back to m_layer and send
    // the layer again without an undo step. An opacity of 0.35 goes out as 35 and returns as 0.35.
    m_zoom->SetValueAndNotify(m_layer.zoom);
    if (m_opacity)
        m_opacity->SetValueAndNotify(100 * m_layer.opacity);
}

void OverlayLayerBox::EmitLayer(bool withUndo)
{
    // The new text goes out before the undo step, so that whoever records the step has been sent
    // it.
    emit LayerChanged(TextureLayer::ToString(m_layer));
    if (withUndo)
        emit AddUndoStep();
}

// `flag` is a member of m_layer, so it must be flipped before the layer is sent.
void OverlayLayerBox::Toggle(bool& flag, const char* event)
{
    flag = !flag;
    EmitLayer(true);
    Count(event);
}

void OverlayLayerBox::ChooseAtRandom()
{
    const QScopedValueRollback randomizing(m_randomizing, true);
    if (const TextureDef* overlay = m_picker->PickSimilarTexture()) {
        m_picker->ApplyTexture(*overlay);
        // Drawn after the texture is applied, because a layer text taken over through the picker's
        // signal would overwrite the flips.
        DrawFlips(m_layer);
    }
    EmitLayer(true);
    Count("Random");
}

QString OverlayLayerBox::MakeRandomizedLayerText()
{
    // Works on a copy parsed from the texture's own text, so neither m_layer nor the controls
    // change. The flips use the same random sequence as the button.
    const TextureDef* overlay = m_picker->PickSimilarTexture();
    if (!overlay)
        return {};
    SingleLayer layer = TextureLayer::Parse(overlay->LayerText());
    DrawFlips(layer);
    return TextureLayer::ToString(layer);
}

void OverlayLayerBox::DrawFlips(SingleLayer& layer)
{
    // One draw decides both flips: 1 is vertical only, 2 horizontal only, 3 both and 0 neither.
    const int bits = m_random.NextInt(4);
    layer.flipVertical = bits & 1;
    layer.flipHorizontal = bits & 2;
}

void OverlayLayerBox::Count(const char* event) const
{
    CountUsageEvent(m_options.counterPrefix + event);
}
