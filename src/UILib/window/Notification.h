#pragma once

#include <QString>

/// The user can switch off each kind for good, except `Critical`, which cannot even be dismissed.
enum class NotifyType { Tip = 0, Warning = 1, Critical = 2, Update = 3 };

/// A message for the bar above the preview.
struct Notification {
    NotifyType type = NotifyType::Tip;
    QString message;      ///< Plain text.
    QString infoUrl = {}; ///< Where "Learn More" leads; without an address there is no such button.
};
