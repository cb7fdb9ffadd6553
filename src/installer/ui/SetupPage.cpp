#include "installer/ui/SetupPage.h"

#include <QLabel>
#include <QVBoxLayout>

QSettings InstallerPreferences()
{
    return QSettings("Orvella", "com.orvella.installer");
}

SetupPage::SetupPage(QString stepName)
    : m_stepName(std::move(stepName)), m_heading(new QLabel), m_explanation(new QLabel), m_body(new QVBoxLayout(this))
{
    QFont font = m_heading->font();
    font.setBold(true);
    font.setPointSize(14);
    m_heading->setFont(font);
    m_heading->setObjectName("mainLabel");
    m_explanation->setObjectName("informativeText");

    m_body->setContentsMargins({});
    m_body->setSpacing(12);
    for (QLabel* label : {m_heading, m_explanation}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        m_body->addWidget(label);
    }
}

void SetupPage::SetTexts(const QString& mainLabelText, const QString& informativeText)
{
    m_heading->setText(mainLabelText);
    m_explanation->setText(informativeText);
    emit buttonsChanged();
}
