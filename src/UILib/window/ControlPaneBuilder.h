#pragma once

class ControlLayoutWidget;
class InPreviewParameterControl;
class MainScene;
class OVRollUpControl;
class ParameterControl;
class QGroupBox;
class QString;
class QWidget;
class WindowSession;
struct RollUpOptions;

/// Fills a window's control pane: panels as wide as the pane, group boxes, and controls bound to the window's session,
/// at the panels' content width. Controls over the preview are also laid into the scene.
class ControlPaneBuilder {
public:
    /// Everything given outlives the builder. `paneWidth` is that of the panels.
    ControlPaneBuilder(ControlLayoutWidget& pane, WindowSession& session, MainScene& scene, int paneWidth);

    /// The width of a pane that holds one column of panels, for the normal font.
    static int StandardPaneWidth();
    /// What a panel of the pane leaves for its content.
    static int ContentWidth(int paneWidth);

    /// With its switch registered. `ControlLayoutWidget::AddRollUp` places it.
    OVRollUpControl* CreateRollUp(const QString& title, const QString& name, const RollUpOptions& options);
    void AddToRollUp(ParameterControl* control, OVRollUpControl* panel, bool isPrimary);
    void AddToWidget(ParameterControl* control, QWidget* host, bool isPrimary);
    void AddInPreviewToRollUp(InPreviewParameterControl* control, OVRollUpControl* panel);
    void AddInPreviewToWidget(InPreviewParameterControl* control, QWidget* host);
    /// An empty box with a vertical layout, after a line if the panel ends in a box.
    QGroupBox* AddGroupBox(const QString& title, OVRollUpControl* panel);
    /// If the panel ends in a group box or a preset box, appends a line and returns it; else null.
    static QWidget* AddLineAfterGroupBox(OVRollUpControl* panel);

private:
    ControlLayoutWidget& m_pane;
    WindowSession& m_session;
    MainScene& m_scene;
    int m_paneWidth;
};
