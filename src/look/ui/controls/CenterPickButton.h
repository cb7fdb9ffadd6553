#pragma once

#include "UILib/widgets/inputs/PointerCapture.h"

#include <QToolButton>

/// After a click, follows the pointer until the next click. Meanwhile the button itself stands for the default
/// position. `final` marks the report that ends the picking.
class CenterPickButton : public QToolButton {
    Q_OBJECT

public:
    explicit CenterPickButton(QWidget* parent = nullptr);

signals:
    /// `position` is global.
    void positionSelected(QPoint position, bool final);
    void resetToDefaultPosition(bool final);

private:
    void GetPosition();
    void SetPickingState(bool on);
    void OnPointer(QPoint position, bool final);

    PointerCapture m_capture;
};
