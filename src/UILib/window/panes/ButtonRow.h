#pragma once

#include <QWidget>

class QPushButton;

/// Revert, Quit and OK, below the control pane, worded for the kind of host. A standalone run has no Quit.
class ButtonRow : public QWidget {
    Q_OBJECT

public:
    ButtonRow();

    void SetSelectionCount(int count);

    /// OK and, where there is one, Quit: the buttons that end the run.
    QList<QPushButton*> EndingButtons() const;

signals:
    void RevertClicked();
    void QuitClicked();
    void OkClicked();

private:
    QPushButton* AddButton(const QString& text, const char* objectName, void (ButtonRow::*clicked)());

    QPushButton* m_quit = nullptr;
    QPushButton* m_ok;
};
