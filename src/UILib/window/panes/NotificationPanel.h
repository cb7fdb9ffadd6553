#pragma once

#include "UILib/window/Notification.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;

/// The bar above the preview that shows one message at a time. Hidden until there is one, and shown and hidden
/// together with the area that holds it.
class NotificationPanel : public QWidget {
    Q_OBJECT

public:
    /// Becomes a child of `area`, which it hides at once. It has no content until the first message.
    explicit NotificationPanel(QWidget* area);

    /// Hides the bar and its area; the message stays for the next time.
    void HideNotification();

    /// Replaces the last message, widgets and all; hides the bar if the user has switched this kind off.
    void ShowNotification(const Notification& notification);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The icon, the message and the buttons for one message; those of the message before go.
    void BuildContent();
    /// In a row where they fit the bar's width, else one below the other.
    void ArrangeFor(int width);
    QPushButton* MakeButton(const QString& text, const QString& toolTip);
    void OnDismissClicked();
    void LoadNotificationInfo() const;

    QWidget* m_area;
    Notification m_notification;
    QWidget* m_content = nullptr;
    QBoxLayout* m_row = nullptr; ///< Icon, text and buttons.
    QLabel* m_icon = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_learnMore = nullptr;
    QPushButton* m_dismiss = nullptr;
    QCheckBox* m_neverAgain = nullptr;
};
