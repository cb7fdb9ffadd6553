#include "UILib/window/panes/NotificationPanel.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int kMaximumWidth = 800;
/// Between the icon, the text and the buttons.
constexpr int kGap = 10;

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

NotificationPanel::NotificationPanel(QWidget* area) : QWidget(area), m_area(area)
{
    setMaximumWidth(kMaximumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    HideNotification();
}

void NotificationPanel::BuildContent()
{
    delete m_content;
    m_content = new QWidget(this);
    static_cast<QHBoxLayout*>(layout())->addWidget(m_content, 1);

    m_icon = new QLabel;
    m_message = new QLabel;
    m_message->setStyleSheet(MakeFontStyleSheet("QLabel", FontRole::Normal, "font-weight:bold;"));
    // Messages that name a user's file come as rich text with the name escaped; the rest are plain.
    m_message->setTextFormat(Qt::AutoText);
    m_message->setOpenExternalLinks(true);
    m_message->setWordWrap(true);
    m_message->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    m_message->setMinimumHeight(4 * QFontMetrics(font()).height());
    // Centred in the height that the row gives it, however many lines the text wraps to: a layout that centred it
    // would keep it to the height of its unwrapped text.
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_learnMore = MakeButton(tr("Learn More"), tr("View more information"));
    m_dismiss = MakeButton(tr("Dismiss"), tr("Dismiss this message"));
    m_neverAgain = new QCheckBox(tr("Don't show again"));
    m_neverAgain->setObjectName("notifyDismissCheck");
    m_neverAgain->setStyleSheet(MakeFontStyleSheet("*", FontRole::Small));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_learnMore, 0, Qt::AlignCenter);
    buttons->addWidget(m_dismiss, 0, Qt::AlignHCenter | Qt::AlignTop);
    buttons->addWidget(m_neverAgain, 0, Qt::AlignLeft | Qt::AlignVCenter);

    m_row = new QBoxLayout(QBoxLayout::LeftToRight);
    m_row->setSpacing(0);
    m_row->addWidget(m_icon, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_row->addSpacing(kGap);
    m_row->addWidget(m_message, 1);
    m_row->addSpacing(kGap);
    m_row->addLayout(buttons, 0);
    auto* outer = new QHBoxLayout(m_content);
    outer->addLayout(m_row, 1);

    connect(m_dismiss, &QPushButton::clicked, this, &NotificationPanel::OnDismissClicked);
    connect(m_learnMore, &QPushButton::clicked, this, &NotificationPanel::LoadNotificationInfo);
    // A child made after its parent was shown stays hidden until told otherwise.
    m_content->show();
}

QPushButton* NotificationPanel::MakeButton(const QString& text, const QString& toolTip)
{
    auto* button = new QPushButton(text);
    button->setObjectName("notifyButton");
    button->setToolTip(toolTip);
    return button;
}

void NotificationPanel::ShowNotification(const Notification& notification)
{
    BuildContent();
    m_notification = notification;
    m_icon->setPixmap(LoadHiDpiPixmap(KindOf(notification.type).icon));
    m_message->setText(notification.message);
    // Measured in the label's own bold face, in which a lighter measure would cut off a short message's end.
    m_message->ensurePolished();
    const QFontMetrics metrics(m_message->font());
    m_message->setMaximumWidth(metrics.horizontalAdvance(notification.message));
    // As narrow as its longest word, so that the text wraps and the bar grows with it: it would otherwise keep the
    // width of some eighty characters, and run on under the buttons of a narrow bar.
    const QString shown = Qt::mightBeRichText(notification.message)
                              ? QTextDocumentFragment::fromHtml(notification.message).toPlainText()
                              : notification.message;
    int longestWord = 0;
    for (const QString& word : shown.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
    m_message->setMinimumWidth(longestWord + 2 * m_message->margin());
    m_learnMore->setVisible(notification.infoType != 0);
    m_dismiss->setVisible(notification.type != NotifyType::Critical);
    m_neverAgain->setVisible(notification.type != NotifyType::Critical);
    m_neverAgain->setChecked(false);
    ArrangeFor(width());
    if (ReadSwitch(OpenPreferences().value(DismissalKey(notification.type)), false)) {
        HideNotification();
    } else {
        m_area->show();
        show();
    }
}

void NotificationPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ArrangeFor(width());
}

void NotificationPanel::ArrangeFor(int width)
{
    if (!m_row)
        return;
    // What a row of icon, text and buttons needs, the text as narrow as its longest word.
    const QMargins margins = m_content->layout()->contentsMargins();
    const int row = margins.left() + m_icon->sizeHint().width() + kGap + m_message->minimumWidth() + kGap +
                    m_row->itemAt(m_row->count() - 1)->minimumSize().width() + margins.right();
    // A bar too narrow for it holds the three one below the other, the text as wide as the bar.
    const auto direction = width >= row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_row->direction() != direction)
        m_row->setDirection(direction);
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

void NotificationPanel::LoadNotificationInfo() const
{
    if (!m_notification.infoUrl.isEmpty())
        QDesktopServices::openUrl(QUrl(m_notification.infoUrl, QUrl::TolerantMode));
}
