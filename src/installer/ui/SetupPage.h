#pragma once

#include <QSettings>
#include <QWidget>

class QLabel;
class QVBoxLayout;

/// The installer's own preferences.
QSettings InstallerPreferences();

/// One step of the wizard: a heading, a line or two of explanation, and its own controls.
class SetupPage : public QWidget {
    Q_OBJECT

public:
    enum class Direction { Back = -1, Forward = 1 };

    /// `stepName` is the step's row in the column at the side.
    explicit SetupPage(QString stepName);

    const QString& stepIndicatorLabelText() const { return m_stepName; }

    virtual bool enableForward() const { return true; }
    virtual bool enableBackward() const { return true; }

    /// Asked when a button has been pressed; it may ask the user in turn.
    virtual bool canProceed(Direction) { return true; }

    virtual void didEnter(Direction) {}
    virtual void didProceed() {}

signals:
    void buttonsChanged();

    /// The page has nothing (more) to do, and the wizard is to move on by itself.
    void moveRequested(SetupPage::Direction direction);

protected:
    /// Both are shown as plain text.
    void SetTexts(const QString& mainLabelText, const QString& informativeText);
    QVBoxLayout& Body() const { return *m_body; }

private:
    QString m_stepName;
    QLabel* m_heading;
    QLabel* m_explanation;
    QVBoxLayout* m_body;
};
