#pragma once

#include "UILib/window/Notification.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

/// The bar above the preview that shows one message at a time. Hidden until there is one, and shown and hidden
/// together with the area that holds it.
class NotificationPanel : public QWidget {
    Q_OBJECT

public:
    /// Becomes a child of `area`, which it hides at once.
    explicit NotificationPanel(QWidget* area);

    /// Hides the bar and its area; the message stays for the next time.
    void HideNotification();

    /// Replaces the last message; hides the bar if the user has switched this kind off.
    void ShowNotification(const Notification& notification);

private:
    QPushButton* MakeButton(const QString& text, const QString& toolTip);
    void OnDismissClicked();

    QWidget* m_area;
    Notification m_notification;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_learnMore;
    QPushButton* m_dismiss;
    QCheckBox* m_neverAgain;
};
