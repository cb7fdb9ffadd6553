#pragma once

#include <QScrollArea>

/// The control pane's scroll area. Without its wheel flag it leaves the finest wheel steps, a vertical angle of
/// exactly 1, to its parent: what a touchpad sends for a stray touch does not scroll the panels.
class TabWidget : public QScrollArea {
    Q_OBJECT

public:
    explicit TabWidget(QWidget* parent = nullptr) : QScrollArea(parent) {}

    void SetWheelEnabled(bool enabled) { m_wheelEnabled = enabled; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_wheelEnabled = true;
};
