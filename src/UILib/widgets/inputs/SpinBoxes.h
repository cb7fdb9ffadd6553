#pragma once

#include <QSpinBox>

/// A spin box for a panel: Shift steps by ten, the wheel is left to the pane, undo and redo to the window, and
/// `editingFinished` also marks the end of stepping by key or mouse.
template <typename Base>
class PanelSpinBox : public Base {
public:
    explicit PanelSpinBox(QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

extern template class PanelSpinBox<QSpinBox>;
extern template class PanelSpinBox<QDoubleSpinBox>;

using IntSpinBox = PanelSpinBox<QSpinBox>;
using DoubleSpinBox = PanelSpinBox<QDoubleSpinBox>;
