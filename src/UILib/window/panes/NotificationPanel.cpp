#include "UILib/window/panes/NotificationPanel.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr int kMaximumWidth = 800;

struct Kind {
    const char* name;
    const char* icon;
};

Kind KindOf(NotifyType type)
{
    switch (type) {
    case NotifyType::Tip:
        return {NotificationName::Tip, ":/icons/tipIcon"};
    case NotifyType::Warning:
        return {NotificationName::Warning, ":/icons/warningIcon"};
    case NotifyType::Critical:
        return {NotificationName::Critical, ":/icons/errorIcon"};
    case NotifyType::Update:
        return {NotificationName::Update, ":/icons/tipIcon"};
    }
    return {NotificationName::Other, ":/icons/tipIcon"};
}

QString DismissalKey(NotifyType type)
{
    return QString(PrefGroup::NotificationDismiss) + '/' + KindOf(type).name;
}

} // namespace

NotificationPanel::NotificationPanel(QWidget* area)
    : QWidget(area), m_area(area), m_icon(new QLabel), m_message(new QLabel),
      m_learnMore(MakeButton(tr("Learn More"), tr("View more information"))),
      m_dismiss(MakeButton(tr("Dismiss"), tr("Dismiss this message"))),
      m_neverAgain(new QCheckBox(tr("Don't show again")))
{
    setMaximumWidth(kMaximumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_message->setStyleSheet(MakeFontStyleSheet("QLabel", FontRole::Normal, "font-weight:bold;"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_neverAgain->setObjectName("notifyDismissCheck");
    m_neverAgain->setStyleSheet(MakeFontStyleSheet("*", FontRole::Small));

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_learnMore);
    buttons->addWidget(m_dismiss);
    buttons->addWidget(m_neverAgain);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    row->addWidget(m_icon);
    row->addWidget(m_message, 1);
    row->addLayout(buttons);

    connect(m_dismiss, &QPushButton::clicked, this, &NotificationPanel::OnDismissClicked);
    connect(m_learnMore, &QPushButton::clicked, this, [this] {
        if (!m_notification.infoUrl.isEmpty())
            QDesktopServices::openUrl(QUrl(m_notification.infoUrl, QUrl::TolerantMode));
    });
    HideNotification();
}

QPushButton* NotificationPanel::MakeButton(const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName("notifyButton");
    button->setToolTip(toolTip);
    return button;
}

void NotificationPanel::ShowNotification(const Notification& notification)
{
    m_notification = notification;
    m_icon->setPixmap(LoadHiDpiPixmap(KindOf(notification.type).icon));
    m_message->setText(notification.message);
    m_learnMore->setVisible(notification.infoType != 0);
    m_dismiss->setVisible(notification.type != NotifyType::Critical);
    m_neverAgain->setVisible(notification.type != NotifyType::Critical);
    m_neverAgain->setChecked(false);
    if (ReadSwitch(OpenPreferences().value(DismissalKey(notification.type)), false)) {
        HideNotification();
    } else {
        m_area->show();
        show();
    }
}

void NotificationPanel::HideNotification()
{
    hide();
    m_area->hide();
}

void NotificationPanel::OnDismissClicked()
{
    OpenPreferences().setValue(DismissalKey(m_notification.type), m_neverAgain->isChecked());
    HideNotification();
}
