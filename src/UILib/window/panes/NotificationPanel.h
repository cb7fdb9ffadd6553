#pragma once

#include "UILib/window/Notification.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

/// The bar above the preview that shows one message at a time. Hidden until there is one.
class NotificationPanel : public QWidget {
    Q_OBJECT

public:
    explicit NotificationPanel(QWidget* parent = nullptr);

    /// Replaces the last message; hides the bar if the user has switched this kind off.
    void ShowNotification(const Notification& notification);

private:
    QPushButton* MakeButton(const QString& text, const QString& toolTip);
    void OnDismissClicked();

    Notification m_notification;
    QLabel* m_icon;
    QLabel* m_message;
    QPushButton* m_learnMore;
    QPushButton* m_dismiss;
    QCheckBox* m_neverAgain;
};
