/*
 * Ties the channel box, canvas, number boxes, sliders and eyedroppers to one ToneCurveModel, which
 * the canvas edits in place. The sliders and number boxes show the canvas's current channel, so a
 * change of channel or model has to be followed by UpdateSlidersFromValues. Edits leave as one
 * text per channel through ReportChannel, and AddUndoStep marks the end of an edit; values from
 * outside arrive through SetValueWithKey. Actions that can touch several channels report them all
 * before a single undo step.
 */
#include "look/ui/tonecurve/ToneCurveControl.h"

#include "FrameworkLib/product/Product.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/inputs/ComboBox.h"
#include "UILib/widgets/inputs/SpinBoxes.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/curves/ToneCurveFile.h"
#include "look/curves/ToneCurveText.h"
#include "look/ui/tonecurve/CanvasBar.h"
#include "look/ui/tonecurve/ChannelItemDelegate.h"
#include "look/ui/tonecurve/ColorPickButton.h"
#include "look/ui/tonecurve/CurveCanvas.h"
#include "ovlib/color/OVColor.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include <cmath>

namespace {

/// What each slider sets.
constexpr std::array kSliderFields{&CurveAdjustments::contrast, &CurveAdjustments::shadows, &CurveAdjustments::midtones,
                                   &CurveAdjustments::highlights};
/// A point box shows nothing for this value.
constexpr double kBlank = -1;
constexpr int kBarThickness = 7;

QString CurveFileFilter()
{
    return ToneCurveControl::tr("Curve ") + QString("(*.%1)").arg(kToneCurveFileSuffix);
}

/// Gives every chosen name the suffix, exactly: "mine.curve" and "mine.F1C" too. It asks before replacing the file of
/// the name with the suffix, which is the one that is written.
class CurveSaveDialog : public QFileDialog {
public:
    explicit CurveSaveDialog(QWidget* parent)
        : QFileDialog(parent, ToneCurveControl::tr("Save As"), {}, CurveFileFilter())
    {
        setAcceptMode(QFileDialog::AcceptSave);
        // The built-in question would be about the name as typed, not about the one with the
        // suffix.
        setOption(QFileDialog::DontConfirmOverwrite);
        setOption(QFileDialog::DontUseNativeDialog); // Which would not come by `accept`.
        selectFile(ToneCurveControl::tr("curve.f1c"));
    }

    /// Empty until a name is accepted.
    const QString& Path() const { return m_path; }

private:
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || QFileInfo(chosen.constFirst()).isDir()) {
            QFileDialog::accept(); // Opens the folder.
            return;
        }
        QString path = chosen.constFirst();
        if (!path.endsWith(QString('.') + kToneCurveFileSuffix))
            path += QString('.') + kToneCurveFileSuffix;
        // Anything but Yes returns without accepting, so the dialog stays open for another name.
        if (QFileInfo::exists(path) &&
            QMessageBox::warning(
                this, windowTitle(),
                ToneCurveControl::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_path = path;
        // Skips QFileDialog::accept, which would work from the typed name again instead of m_path.
        QDialog::accept();
    }

    QString m_path;
};

bool CheckResult(QWidget* parent, CurveFileResult result)
{
    if (result != CurveFileResult::Success)
        QMessageBox::critical(parent, ProductName(), CurveFileMessage(result));
    return result == CurveFileResult::Success;
}

} // namespace

ToneCurveControl::ToneCurveControl(bool mono) : m_canvas(new CurveCanvas(m_model, mono))
{
    m_model.ResetChannel(kAllCurves);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (QLayout* row : {BuildChannelRow(mono), BuildCanvasGrid(), BuildPointRow()}) {
        column->addLayout(row);
        column->setAlignment(row, Qt::AlignHCenter);
    }
    AddSliders(*column);

    connect(m_canvas, &CurveCanvas::curveChanged, this, [this] { ReportChannel(m_canvas->Channel()); });
    connect(m_canvas, &CurveCanvas::AddUndoStep, this, &ParameterControl::AddUndoStep);
    connect(m_canvas, &CurveCanvas::mouseMoved, this, &ToneCurveControl::ShowReadOut);
    // Comes last because it reads the canvas's channel, sets the sliders and, through the
    // mouseMoved connection, fills the number boxes. All of them must exist by now.
    UpdateSlidersFromValues();
}

ToneCurveControl::~ToneCurveControl()
{
    // A number box that loses the focus while the children go would edit the model, which is gone already.
    for (const QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

QVector<FourCC> ToneCurveControl::GetKeys() const
{
    // A key's place in this list is its channel number; SetValueWithKey and ReportChannel both
    // depend on that.
    return {kToneCurveKeys.begin(), kToneCurveKeys.end()};
}

void ToneCurveControl::SetValueWithKey(FourCC key, const QVariant& value)
{
    // A key that is not in the list gives -1 and is ignored.
    const int channel = GetKeys().indexOf(key);
    if (channel < 0)
        return;

    ToneCurveData data;
    ToneCurveChannelFromText(data, channel, value.toString());
    // The reset and FromData are both limited to this channel, so the other curves keep their
    // points and adjustments.
    m_model.ResetChannel(channel);
    m_model.FromData(data, channel);
    m_canvas->update();
    // The sliders and number boxes show one channel, so a value for another one does not concern
    // them.
    if (channel == m_canvas->Channel())
        UpdateSlidersFromValues();
}

void ToneCurveControl::SetChannel(int channel)
{
    // Goes through the combo box, whose signal then switches the canvas and the sliders. Switching
    // the canvas directly would leave the box on the old channel.
    m_channelCombo->setCurrentIndex(channel);
}

void ToneCurveControl::Save()
{
    CurveSaveDialog dialog(nullptr);
    // The path is also checked because an accept that went through QFileDialog's own version
    // leaves it empty.
    if (dialog.exec() == QDialog::Accepted && !dialog.Path().isEmpty())
        CheckResult(this, SaveToneCurveFile(m_model.ToData(), dialog.Path()));
}

void ToneCurveControl::Load()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Open"), {}, CurveFileFilter());
    ToneCurveData data;
    // The file is read into a separate object first, so a cancelled or failed load leaves the
    // current curves as they are.
    if (path.isEmpty() || !CheckResult(this, LoadToneCurveFile(path, data)))
        return;
    m_model.ResetChannel(kAllCurves);
    m_model.FromData(data);
    CommitAllChannels();
}

void ToneCurveControl::Reset()
{
    // Clears the points and adjustments of all channels at once. Each channel has its own key, so
    // each is then reported separately, with one undo step at the end.
    m_model.ResetChannel(kAllCurves);
    for (int channel = 0; channel < kToneCurveChannels; ++channel)
        ReportChannel(channel);
    m_canvas->update();
    UpdateSlidersFromValues();
    emit AddUndoStep();
}

QLayout* ToneCurveControl::BuildChannelRow(bool mono)
{
    auto* combo = new ComboNoWheel;
    m_channelCombo = combo;
    // With mono the single entry has index 0, and there is no other channel to choose by a
    // shortcut.
    combo->addItems(mono ? QStringList{tr("Gray")} : QStringList{tr("RGB"), tr("Red"), tr("Green"), tr("Blue")});
    if (!mono)
        combo->setItemDelegate(new ChannelItemDelegate(combo));
    combo->setMinimumWidth(90);
    combo->setToolTip(tr("Channel the tone controls will affect"));
    connect(combo, &ComboBox::sanitizedCurrentIndexChanged, this, [this](int channel) {
        // The canvas must switch first, because UpdateSlidersFromValues asks it for the channel to
        // show.
        m_canvas->SetChannel(channel);
        UpdateSlidersFromValues();
    });
    auto* label = new QLabel(tr("Channel:"));
    label->setToolTip(combo->toolTip());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(3);
    row->addWidget(label);
    row->addSpacing(3);
    row->addWidget(combo);
    row->addSpacing(20);
    AddEyedropper(*row, ":/icons/eyedropper_black_16_normal.png",
                  tr("Click to select a point in the preview window that will become pure black"),
                  [this, mono](const OVColor& color) { m_model.SetBlackPoint(color, mono); });
    // Neutral gray is a balance between the colour channels, so this eyedropper is disabled for
    // mono. The button is returned by AddEyedropper for this purpose.
    AddEyedropper(*row, ":/icons/eyedropper_gray_16_normal.png",
                  tr("Click to select a point in the preview window that will become neutral gray"),
                  [this](const OVColor& color) { m_model.SetGrayPoint(color); })
        ->setEnabled(!mono);
    AddEyedropper(*row, ":/icons/eyedropper_white_16_normal.png",
                  tr("Click to select a point in the preview window that will become pure white"),
                  [this, mono](const OVColor& color) { m_model.SetWhitePoint(color, mono); });
    row->addSpacing(3);
    return row;
}

QWidget* ToneCurveControl::AddEyedropper(QBoxLayout& row, const QString& icon, const QString& toolTip,
                                         std::function<void(const OVColor&)> setPoint)
{
    auto* button = new ColorPickButton(icon, toolTip);
    row.addWidget(button);
    connect(button, &ColorPickButton::ChangeShowOriginal, this, &ToneCurveControl::ChangeShowOriginal);
    // The callback only changes the model. Repainting, reporting and the undo step are the same
    // for all three eyedroppers and follow in CommitAllChannels.
    connect(button, &ColorPickButton::colorSelected, this, [this, setPoint = std::move(setPoint)](QRgb color) {
        setPoint(OVColor(qRed(color), qGreen(color), qBlue(color)));
        CommitAllChannels();
    });
    return button;
}

QLayout* ToneCurveControl::BuildCanvasGrid()
{
    auto* outputBar = new CanvasBar;
    outputBar->setToolTip(tr("Displays the output brightness range; click to flip the orientation"));
    outputBar->setFixedSize(kBarThickness, m_canvas->height());
    auto* inputBar = new CanvasBar;
    inputBar->setToolTip(tr("Displays the input brightness range; click to flip the orientation"));
    inputBar->setFixedSize(m_canvas->width(), kBarThickness);
    // A click on one bar turns the flag that both bars and the canvas read when they paint, so the
    // whole control is repainted and not just the bar.
    for (const CanvasBar* bar : {outputBar, inputBar})
        connect(bar, &CanvasBar::clicked, this, qOverload<>(&QWidget::update));

    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    grid->addWidget(outputBar, 0, 0);
    grid->addWidget(m_canvas, 0, 1);
    grid->addWidget(inputBar, 1, 1);
    return grid;
}

QLayout* ToneCurveControl::BuildPointRow()
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 3, 0, 0);
    m_inputBox = AddPointBox(*row, tr("Input:"), tr("The input value for the selected control point on the curve"));
    row->addSpacing(20);
    m_outputBox = AddPointBox(*row, tr("Output:"), tr("The output value for the selected control point on the curve"));
    // These edits reach the model through the canvas, whose curveChanged then reports the channel.
    // The canvas answers with a read-out if it had to alter the number.
    connect(m_inputBox, qOverload<double>(&QDoubleSpinBox::valueChanged), m_canvas, &CurveCanvas::changeInput);
    connect(m_outputBox, qOverload<double>(&QDoubleSpinBox::valueChanged), m_canvas, &CurveCanvas::changeOutput);
    return row;
}

QDoubleSpinBox* ToneCurveControl::AddPointBox(QBoxLayout& row, const QString& label, const QString& toolTip)
{
    auto* caption = new QLabel(label);
    caption->setToolTip(toolTip);
    auto* box = new DoubleSpinBox;
    box->setToolTip(toolTip);
    // Qt shows the special text when a box is at its minimum, so the blank value has to be the
    // lower end of the range. If a user steps the output down to -1, the canvas clamps it to 0 and
    // corrects the box.
    box->setRange(kBlank, 100);
    // The text must not be empty, since Qt takes an empty one to mean that there is no special
    // text, and the box would show -1.
    box->setSpecialValueText("   ");
    // The curve follows each change of the value, but the undo step waits until the editing is
    // finished.
    connect(box, &QDoubleSpinBox::editingFinished, this, &ParameterControl::AddUndoStep);
    row.addWidget(caption);
    row.addWidget(box);
    return box;
}

void ToneCurveControl::AddSliders(QBoxLayout& column)
{
    const QStringList labels{tr("Contrast"), tr("Shadows"), tr("Midtones"), tr("Highlights")};
    const QStringList toolTips{
        tr("Increases or decreases the contrast of the image at the expense of detail in highlights and shadows"),
        tr("Brightens or darkens only the shadows"), tr("Brightens or darkens strongest in the midtones"),
        tr("Brightens or darkens only the highlights")};

    const int labelWidth = GetMaxTextWidth(labels);
    for (int i = 0; i < labels.size(); ++i) {
        // The slider's index serves as its key, and sliderChanged uses it to find the field. The
        // labels, tooltips and kSliderFields must therefore keep the same order.
        m_sliders[i] = new IntSliderControl(FourCC(i), labels[i], toolTips[i], -100, 100, labelWidth);
        column.addWidget(m_sliders[i]);
        connect(m_sliders[i], &ParameterControl::ValueChanged, this, &ToneCurveControl::sliderChanged);
        connect(m_sliders[i], &ParameterControl::AddUndoStep, this, &ParameterControl::AddUndoStep);
    }
}

void ToneCurveControl::ShowReadOut(float x, float y, bool valid, bool readOnly)
{
    for (const auto& [box, value] : {std::pair(m_inputBox, x), std::pair(m_outputBox, y)}) {
        // A read-out never edits the curve, nor closes an undo step by losing the focus.
        const QSignalBlocker blocker(box);
        // The canvas reports 0..1 and the boxes show percent, so 0.25 appears as 25.
        box->setValue(valid ? value * 100 : kBlank);
        box->setEnabled(!readOnly);
    }
}

void ToneCurveControl::UpdateSlidersFromValues()
{
    const CurveAdjustments& adjustments = m_model.Adjustments(m_canvas->Channel());
    // Adding 0.5 and taking the floor rounds to the nearest whole number below zero too: -0.3
    // becomes -29.5 and then -30, where a plain cast to int would give -29.
    for (unsigned i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->SetValueWithKey(FourCC(i), std::floor(adjustments.*kSliderFields[i] * 100 + 0.5));
    // The number boxes belong to the same channel, so they are refreshed along with the sliders.
    m_canvas->ReadOutSelection();
}

void ToneCurveControl::sliderChanged(FourCC index, const QVariant& value)
{
    const int channel = m_canvas->Channel();
    // Works on a copy in which one field is replaced, so the other sliders' settings survive. A
    // slider at 50 stores 0.5.
    CurveAdjustments adjustments = m_model.Adjustments(channel);
    adjustments.*kSliderFields[index.Value()] = value.toFloat() / 100;
    m_model.SetAdjustments(channel, adjustments);
    m_canvas->update();
    ReportChannel(channel);
}

void ToneCurveControl::ReportChannel(int channel)
{
    // The index picks both the key and the curve, so a receiver gets the text of this channel
    // alone under its own key.
    emit ValueChanged(kToneCurveKeys[channel], ToneCurveChannelToText(m_model.ToData(), channel));
}

void ToneCurveControl::CommitAllChannels()
{
    m_canvas->update();
    UpdateSlidersFromValues();
    for (int channel = 0; channel < kToneCurveChannels; ++channel)
        ReportChannel(channel);
    // Sent once, after the last channel, so that the whole action forms one step rather than one
    // for each channel.
    emit AddUndoStep();
}
