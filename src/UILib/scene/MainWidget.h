#pragma once

#include <QWidget>

#include <memory>

class MainScene;
class MainView;
struct SceneServices;

/// The picture area of the main window: the view and its scene. The side panels and the tool bar lie over it.
class MainWidget : public QWidget {
    Q_OBJECT

public:
    explicit MainWidget(const SceneServices& services, QWidget* parent = nullptr);
    ~MainWidget() override;

    MainView* GetView() const { return m_view; }
    /// The view's scene: null once the view has been given none.
    MainScene* GetScene() const;

private:
    MainView* m_view;
    /// Goes before the view, whose children own the in-preview controls.
    std::unique_ptr<MainScene> m_scene;
};
