/*
 * Turns clicks on its buttons into the row's own signals and leaves the work to whoever is
 * connected to them. The host kind decides at construction whether Quit exists. SetSelectionCount
 * gives OK its text and tool tip, and in a standalone run also enables or disables it.
 */
#include "UILib/window/panes/ButtonRow.h"

#include "FrameworkLib/product/HostKind.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/WindowMenus.h"

#include <QBoxLayout>
#include <QPushButton>

ButtonRow::ButtonRow()
{
    setObjectName("bottomRightWidget");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(MakeFontStyleSheet("QPushButton", FontRole::Heading));
    // AddButton appends to layout(), so the layout has to be set before the first button is made.
    setLayout(new QHBoxLayout);

    const HostKind host = CurrentHostKind();
    AddButton(tr("Revert"), "mainCancelButton", &ButtonRow::RevertClicked)
        ->setToolTip(tr("Revert controls to their default values (%1)")
                         .arg(WindowMenus::RevertShortcut().toString(QKeySequence::NativeText)));
    if (host != HostKind::Standalone) {
        m_quit = AddButton(tr("Quit"), "mainCancelButton", &ButtonRow::QuitClicked);
        m_quit->setToolTip(
            host == HostKind::PlugIn
                ? tr("Cancels the filter and closes the preview window (Esc)")
                : tr("Cancels the filter and closes the preview window. All previous work will be lost."));
    }
    m_ok = AddButton({}, "mainOKButton", &ButtonRow::OkClicked);
    m_ok->setDefault(host == HostKind::PlugIn);
    // OK was made without a text and gets it here. In a standalone run this also leaves Export
    // disabled until a count above 0 arrives.
    SetSelectionCount(0);
}

// Adding the button to the layout makes the row its parent, so the row deletes it. Buttons stand
// in the order of the calls.
QPushButton* ButtonRow::AddButton(const QString& text, const char* objectName, void (ButtonRow::*clicked)())
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(button, &QPushButton::clicked, this, clicked);
    layout()->addWidget(button);
    return button;
}

QList<QPushButton*> ButtonRow::EndingButtons() const
{
    return m_quit ? QList<QPushButton*>{m_ok, m_quit} : QList<QPushButton*>{m_ok};
}

void ButtonRow::SetSelectionCount(int count)
{
    if (CurrentHostKind() == HostKind::PlugIn) {
        m_ok->setText(tr("Apply"));
        m_ok->setToolTip(tr("Applies the filter with the current setting (Enter)"));
    } else if (CurrentHostKind() == HostKind::ExternalEditor) {
        m_ok->setText(tr("Save"));
        // The batch wording starts at two images; 0 and 1 share the other one.
        m_ok->setToolTip(count < 2 ? tr("Apply the filter with the current setting")
                                   : tr("Finish the batch session. The current setting will be applied to any "
                                        "unmodified images in the batch list."));
    } else {
        m_ok->setText(tr("Export"));
        m_ok->setToolTip(
            tr("Export changes (%1)").arg(WindowMenus::ExportShortcut().toString(QKeySequence::NativeText)));
        m_ok->setEnabled(count > 0);
    }
}
