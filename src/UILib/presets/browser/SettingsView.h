#pragma once

#include <QGraphicsView>

class SettingsScene;

/// Shows the browser's scene, tells it the width, ends its hover preview when the pointer leaves, and in a standalone
/// run passes dropped files on to the main window.
class SettingsView : public QGraphicsView {
    Q_OBJECT

public:
    explicit SettingsView(SettingsScene& scene);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool AcceptFiles(QDropEvent& event, bool anywhere = false) const;

    SettingsScene& m_scene;
};
