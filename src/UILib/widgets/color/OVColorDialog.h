#pragma once

#include "ovlib/color/OVColor.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

class OVColorLuminancePicker;
class OVColorPicker;
class OVColorShower;
class QDialogButtonBox;
class QPushButton;

/// The modal colour chooser: a field and a strip to pick in, and number fields to type in. It gives back an RGB colour,
/// or a CMYK one when inks were typed last. The dominant component of an accepted dialog is kept for the next one.
class OVColorDialog : public QDialog {
    Q_OBJECT

public:
    OVColorDialog(const OVColor& color, QWidget* parent);
    OVColorDialog(const QColor& color, QWidget* parent);

    /// Runs the dialog and gives the chosen colour; after a cancel, exactly the one it was given.
    OVColor RunModal();
    bool WasCancelled() const { return m_cancelled; }

    /// Shows another colour, and tells the field and the strip.
    void setCurrentColor(const QColor& color);
    void setCurrentColor(const OVColor& color);

    /// What OK gave; invalid before, and after a cancel. Only tests call it.
    QColor selectedColor() const { return m_selectedColor; }

    /// Opens the dialog without blocking, calling `member` of `receiver` with the colour when it is accepted.
    using QDialog::open;
    void open(QObject* receiver, const char* member);

    void done(int result) override;
    void setVisible(bool visible) override;

signals:
    void currentColorChanged(const QColor& color);
    void colorSelected(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildUI(const OVColor& color);

    QDialogButtonBox* m_buttons = nullptr;
    OVColorPicker* m_field = nullptr;
    OVColorLuminancePicker* m_strip = nullptr;
    OVColorShower* m_shower = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QColor m_selectedColor;
    QPointer<QObject> m_openReceiver;
    QByteArray m_openMember;
    bool m_cancelled = false;
};
