#pragma once

#include "ovlib/color/OVColor.h"

#include <QDialog>

class OVColorShower;

/// The modal colour chooser: a field and a strip to pick in, and number fields to type in.
class OVColorDialog : public QDialog {
    Q_OBJECT

public:
    OVColorDialog(const OVColor& color, QWidget* parent);

    /// Runs the dialog and gives the chosen colour; after a cancel, the one it was given.
    OVColor RunModal();
    bool WasCancelled() const { return result() != Accepted; }

private:
    OVColor m_startingColor;
    OVColorShower* m_shower;
};
