#pragma once

#include <QString>

/// The user can switch off each kind for good, except `Critical`, which cannot even be dismissed.
enum class NotifyType { Tip = 0, Warning = 1, Critical = 2, Update = 3 };

/// A message for the bar above the preview.
struct Notification {
    NotifyType type = NotifyType::Tip;
    QString message;      ///< Plain text, or rich text in which links open in the browser.
    int infoType = 0;     ///< 0: no "Learn More"; any other value offers it.
    QString infoUrl = {}; ///< Where "Learn More" leads; it does nothing without an address.

    /// For a text that names a user's file: escaped into rich text, which shows the name's every character and
    /// space and still wraps between the words where the bar is narrow.
    static Notification OfPlainText(NotifyType type, const QString& text);
};
