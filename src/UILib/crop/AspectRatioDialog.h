#pragma once

#include <QDialog>

class QLineEdit;

/// Asks for the width and the height of an aspect ratio.
class AspectRatioDialog : public QDialog {
    Q_OBJECT

public:
    explicit AspectRatioDialog(QWidget* parent);

    /// The two as typed, like "16x9"; empty unless both are whole numbers other than 0.
    QString Ratio() const;

private:
    QLineEdit* m_width;
    QLineEdit* m_height;
};
