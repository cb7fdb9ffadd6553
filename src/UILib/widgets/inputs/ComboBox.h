#pragma once

#include <QComboBox>

/// A combo box that goes back to its last entry rather than have none.
class ComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);

signals:
    /// `currentIndexChanged`, but never with -1.
    void sanitizedCurrentIndexChanged(int index);

private:
    void sanitize(int index);

    int m_lastIndex = -1;
};

/// Leaves the wheel to the pane around it.
class ComboNoWheel : public ComboBox {
public:
    explicit ComboNoWheel(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

/// Also leaves the main window's one-key commands to it.
class ComboBoxKeyReject : public ComboNoWheel {
public:
    explicit ComboBoxKeyReject(QWidget* parent = nullptr);
};
