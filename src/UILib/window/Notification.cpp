#include "UILib/window/Notification.h"

Notification Notification::OfPlainText(NotifyType type, const QString& text)
{
    // Not Qt::convertFromPlainText, whose spaces do not break.
    return {type, "<p style=\"white-space:pre-wrap\">" + text.toHtmlEscaped() + "</p>"};
}
