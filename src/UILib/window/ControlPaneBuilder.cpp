/*
 * Creates the panels, boxes and lines of a control pane and hooks them up with the session and the
 * scene. A panel comes from `CreateRollUp`, is filled through the Add methods, and is placed in
 * the column by a separate call of `ControlLayoutWidget::AddRollUp`. Parameter controls are
 * registered with the session before they are placed, and preview controls go to the scene last.
 */
#include "UILib/window/ControlPaneBuilder.h"

#include "UILib/scene/MainScene.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/controls/InPreviewParameterControl.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/ControlLayoutWidget.h"
#include "UILib/window/editing/WindowSession.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGroupBox>

namespace {

constexpr int kRollUpContentInset = 13;

} // namespace

ControlPaneBuilder::ControlPaneBuilder(ControlLayoutWidget& pane, WindowSession& session, MainScene& scene,
                                       int paneWidth)
    : m_pane(pane), m_session(session), m_scene(scene), m_paneWidth(paneWidth)
{}

int ControlPaneBuilder::StandardPaneWidth()
{
    // With an average character of 7 pixels this is 280 + 147 = 427, of which `ContentWidth`
    // leaves 414.
    return 280 + 21 * QFontMetrics(UIFont(FontRole::Normal)).averageCharWidth();
}

int ControlPaneBuilder::ContentWidth(int paneWidth)
{
    return paneWidth - kRollUpContentInset;
}

OVRollUpControl* ControlPaneBuilder::CreateRollUp(const QString& title, const QString& name,
                                                  const RollUpOptions& options)
{
    // Made where `ControlLayoutWidget::AddRollUp` puts it: a change of parent has every widget in it styled again.
    QWidget* column = m_pane.GetLayout() ? m_pane.GetLayout()->parentWidget() : &m_pane;
    auto* panel = new OVRollUpControl(title, name, column, options);
    panel->setFixedWidth(m_paneWidth);
    // The lambda holds the pane and the panel, not the builder, which may be gone by the time a
    // panel is expanded. With the pane as context the connection ends when the pane does.
    QObject::connect(panel, &OVRollUpControl::VisibilityToggled, &m_pane, [pane = &m_pane, panel](bool expanded) {
        if (expanded)
            pane->Reveal(panel);
    });
    QObject::connect(panel, &OVRollUpControl::ResetWasPressed, &m_scene,
                     &MainScene::ForceAbortRenderingForSelectedImages);
    m_session.RegisterControl(panel, true);
    return panel;
}

void ControlPaneBuilder::AddToRollUp(ParameterControl* control, OVRollUpControl* panel, bool isPrimary)
{
    m_session.RegisterControl(control, isPrimary);
    control->setFixedWidth(ContentWidth(m_paneWidth));
    panel->AddWidget(control);
}

void ControlPaneBuilder::AddToWidget(ParameterControl* control, QWidget* host, bool isPrimary)
{
    m_session.RegisterControl(control, isPrimary);
    // The host must have a layout by now, as the box from `AddGroupBox` does.
    host->layout()->addWidget(control);
}

void ControlPaneBuilder::AddInPreviewToRollUp(InPreviewParameterControl* control, OVRollUpControl* panel)
{
    AddToRollUp(control, panel, true);
    m_scene.AddInPreviewControl(control);
}

void ControlPaneBuilder::AddInPreviewToWidget(InPreviewParameterControl* control, QWidget* host)
{
    AddToWidget(control, host, true);
    m_scene.AddInPreviewControl(control);
}

QGroupBox* ControlPaneBuilder::AddGroupBox(const QString& title, OVRollUpControl* panel)
{
    // Comes before the new box is added: afterwards that box would be the last item and get the
    // line below it.
    AddLineAfterGroupBox(panel);
    auto* box = new QGroupBox(title);
    box->setFixedWidth(ContentWidth(m_paneWidth));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(3);
    panel->AddWidget(box);
    return box;
}

QWidget* ControlPaneBuilder::AddLineAfterGroupBox(OVRollUpControl* panel)
{
    const QLayout* content = panel->GetContentLayout();
    // Null for an empty panel, and also when the last item is a spacer or a nested layout, since
    // these hold no widget.
    const QWidget* last = content->count() > 0 ? content->itemAt(content->count() - 1)->widget() : nullptr;
    // `inherits` goes by class name, so classes derived from these two count as well.
    if (!last || !(last->inherits("QGroupBox") || last->inherits("PresetGroupbox")))
        return nullptr;
    QWidget* line = CreateHorizontalLine();
    panel->AddWidget(line);
    return line;
}
