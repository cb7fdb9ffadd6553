/*
 * Creates the panels and boxes of the control pane and places controls in them. A control is first
 * registered with the editor and then put into a layout; the in-preview variants build on the
 * plain ones and afterwards hand the control to the scene too. The fixed widths derive from
 * `GetControlPaneWidth`, which is virtual, so an override carries through to panels, boxes and the
 * controls in panels. Frame and editor must exist before a filter calls these.
 */
#include "UILib/window/FilterWindow.h"

#include "UILib/scene/MainScene.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/controls/InPreviewParameterControl.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/FilterWindowPrivate.h"

#include <QBoxLayout>
#include <QGroupBox>

// How a filter fills the control pane: panels, group boxes and the controls bound to the selected images.

namespace {

constexpr int kRollUpContentInset = 13;

} // namespace

int FilterWindow::GetControlPaneWidth() const
{
    // Grows with the font: at an average character width of 7 pixels the pane is 280 + 21 * 7 =
    // 427 wide, and the content of a panel 427 - 13 = 414.
    return 280 + 21 * QFontMetrics(UIFont(FontRole::Normal)).averageCharWidth();
}

int FilterWindow::GetRollUpContentWidth() const
{
    return GetControlPaneWidth() - kRollUpContentInset;
}

void FilterWindow::RegisterControl(ParameterControl* control, bool isPrimary)
{
    d->editor->RegisterControl(control, isPrimary);
}

OVRollUpControl* FilterWindow::CreateRollUp(const QString& title, const QString& name, const RollUpOptions& options)
{
    // Made where `ControlLayoutWidget::AddRollUp` puts it: a change of parent has every widget in it styled again.
    QWidget* column = ControlPane().GetLayout() ? ControlPane().GetLayout()->parentWidget() : &ControlPane();
    auto* panel = new OVRollUpControl(title, name, column, options);
    panel->setFixedWidth(GetControlPaneWidth());
    connect(panel, &OVRollUpControl::VisibilityToggled, this, [this, panel](bool expanded) {
        if (expanded)
            d->frame->controlPane->Reveal(panel);
    });
    connect(panel, &OVRollUpControl::ResetWasPressed, d->frame->scene,
            &MainScene::ForceAbortRenderingForSelectedImages);
    RegisterControl(panel);
    return panel;
}

void FilterWindow::AddControlToRollUp(ParameterControl* control, OVRollUpControl* panel, bool isPrimary)
{
    RegisterControl(control, isPrimary);
    control->setFixedWidth(GetRollUpContentWidth());
    panel->AddWidget(control);
}

void FilterWindow::AddControlToWidget(ParameterControl* control, QWidget* host, bool isPrimary)
{
    RegisterControl(control, isPrimary);
    // Unlike in a panel, the control's width is left to the layout, which `host` must already
    // have.
    host->layout()->addWidget(control);
}

void FilterWindow::AddInPreviewControlToRollUp(InPreviewParameterControl* control, OVRollUpControl* panel)
{
    AddControlToRollUp(control, panel);
    d->frame->scene->AddInPreviewControl(control);
}

void FilterWindow::AddInPreviewControlToWidget(InPreviewParameterControl* control, QWidget* host)
{
    AddControlToWidget(control, host);
    d->frame->scene->AddInPreviewControl(control);
}

QGroupBox* FilterWindow::AddGroupBox(const QString& title, OVRollUpControl* panel)
{
    // Separates two boxes that follow each other; the first box of an empty panel gets no line.
    AddLineAfterGroupBox(panel);
    auto* box = new QGroupBox(title);
    box->setFixedWidth(GetRollUpContentWidth());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(3);
    panel->AddWidget(box);
    return box;
}

QWidget* FilterWindow::AddLineAfterGroupBox(OVRollUpControl* panel)
{
    const QLayout* content = panel->GetContentLayout();
    // A spacer or a nested layout at the end has no widget and is treated like an empty panel.
    const QWidget* last = content->count() > 0 ? content->itemAt(content->count() - 1)->widget() : nullptr;
    // Matched by class name, which includes derived classes. Renaming one of these classes still
    // compiles but ends its lines.
    if (!last || !(last->inherits("QGroupBox") || last->inherits("PresetGroupbox")))
        return nullptr;
    QWidget* line = CreateHorizontalLine();
    panel->AddWidget(line);
    return line;
}

ParameterControl* FilterWindow::ControlOf(FourCC key) const
{
    return d->editor->Controls().ControlOf(key);
}

void FilterWindow::SetControlValue(FourCC key, const QVariant& value)
{
    d->editor->Controls().ShowEdit(key, value);
}
