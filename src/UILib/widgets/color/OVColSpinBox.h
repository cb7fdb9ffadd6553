/*
 * A spin box that starts with the range 0..255, which its user may change afterwards.
 */
#pragma once

#include <QSpinBox>

/// A colour component, 0..255.
class OVColSpinBox : public QSpinBox {
public:
    explicit OVColSpinBox(QWidget* parent = nullptr) : QSpinBox(parent) { setRange(0, 255); }
};
