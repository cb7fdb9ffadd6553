/*
 * Shows two number fields with OK and Cancel, and leaves it to the caller to read Ratio after the
 * dialog was accepted.
 */
#include "UILib/crop/AspectRatioDialog.h"

#include "UILib/widgets/theme/UIFont.h"

#include <QBoxLayout>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

AspectRatioDialog::AspectRatioDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_width(new QLineEdit), m_height(new QLineEdit)
{
    setWindowTitle(tr("Aspect Ratio"));
    setModal(true);

    auto* sides = new QHBoxLayout;
    // It restricts what can be typed, but OK does not consult it; Ratio has the last word.
    auto* validator = new QDoubleValidator(0.01, 10000, 2, this);
    for (const auto& [label, edit] : {std::pair(tr("Width:"), m_width), {tr("Height:"), m_height}}) {
        edit->setMaximumWidth(80);
        edit->setValidator(validator);
        sides->addWidget(new QLabel(label));
        sides->addWidget(edit);
    }
    sides->addStretch();

    auto* buttons = new QHBoxLayout;
    for (const auto& [text, slot] : {std::pair(tr("OK"), &QDialog::accept), {tr("Cancel"), &QDialog::reject}}) {
        auto* button = new QPushButton(text);
        button->setStyleSheet(MakeFontStyleSheet("QPushButton", FontRole::Heading));
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    }
    connect(new QShortcut(Qt::Key_Close, this), &QShortcut::activated, this, &QDialog::accept);

    // Adding the rows to this layout makes the dialog the parent of the fields, labels and
    // buttons, which then die with it.
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(sides);
    column->addLayout(buttons);
}

QString AspectRatioDialog::Ratio() const
{
    // toInt gives 0 for empty text and for a fraction, so "1.5" by "1" yields an empty text, which
    // AspectRatioBox treats like a cancelled dialog.
    const bool isUsable = m_width->text().toInt() != 0 && m_height->text().toInt() != 0;
    return isUsable ? m_width->text() + 'x' + m_height->text() : QString();
}
