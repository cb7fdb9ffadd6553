/*
 * Lays out a one-line name and a multi-line text above OK and Cancel, and joins the two entries
 * into one string on request.
 */
#include "UILib/widgets/dialogs/BetaFeedbackDialog.h"

#include "UILib/widgets/HorizontalLine.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

BetaFeedbackDialog::BetaFeedbackDialog(QWidget* parent)
    : QDialog(parent), m_name(new QLineEdit), m_feedback(new QTextEdit)
{
    // Pasted text loses its formatting at once, in keeping with `toPlainText`, which drops it
    // anyway.
    m_feedback->setAcceptRichText(false);
    m_feedback->setAcceptDrops(false);
    m_feedback->setMinimumWidth(400);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The layout makes each widget added to it a child of the dialog, which then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Your Name")));
    layout->addWidget(m_name);
    layout->addWidget(CreateLineFrame());
    layout->addWidget(new QLabel(tr("Feedback")));
    layout->addWidget(m_feedback);
    layout->addWidget(buttons);
}

QString BetaFeedbackDialog::GetFeedbackText() const
{
    // Empty fields are not refused: with neither filled in, the result is "::".
    return m_name->text() + "::" + m_feedback->toPlainText();
}
