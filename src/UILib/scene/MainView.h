#pragma once

#include <QGraphicsView>

class WindowSessionLink;
class MainScene;

/// Shows the scene one to one, without scrolling, so that scene coordinates are the view's pixels. In the standalone
/// run it takes dropped files, and hands them to the window's session.
class MainView : public QGraphicsView {
    Q_OBJECT

public:
    /// The window that `session` leads to takes the dropped files; the link outlives the view.
    MainView(QWidget* parent, const WindowSessionLink& session);

    void ZoomIn();
    void ZoomOut();
    void ZoomFit();
    void ZoomOneToOne();
    void ZoomGrid();
    /// In logical pixels per image pixel.
    void setZoomLevel(double scale);
    void setShowOriginal(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent*) override {}
    void dropEvent(QDropEvent* event) override;

private:
    MainScene& Scene() const;

    const WindowSessionLink& m_session;
};
