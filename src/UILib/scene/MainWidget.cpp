/*
 * Fills the widget with a graphics view, without margins, and shows in it the scene that the
 * widget owns; the view is made first, because the scene's constructor takes it.
 */
#include "UILib/scene/MainWidget.h"

#include "UILib/scene/MainScene.h"
#include "UILib/scene/MainView.h"

#include <QVBoxLayout>

MainWidget::MainWidget(const SceneServices& services, QWidget* parent)
    : QWidget(parent), m_view(new MainView(this, services.session)),
      m_scene(std::make_unique<MainScene>(*m_view, services))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_view);
    m_view->setScene(m_scene.get());
}

// Defined here, where `MainScene` is complete, as `unique_ptr` needs to delete it.
MainWidget::~MainWidget() = default;

MainScene* MainWidget::GetScene() const
{
    return m_view ? qobject_cast<MainScene*>(m_view->scene()) : nullptr;
}
