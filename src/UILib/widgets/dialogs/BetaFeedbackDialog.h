#pragma once

#include <QDialog>

class QLineEdit;
class QTextEdit;

/// Asks for the user's name and a free text.
class BetaFeedbackDialog : public QDialog {
    Q_OBJECT

public:
    explicit BetaFeedbackDialog(QWidget* parent);

    /// The name, "::" and the text, as typed.
    QString GetFeedbackText() const;

private:
    QLineEdit* m_name;
    QTextEdit* m_feedback;
};
