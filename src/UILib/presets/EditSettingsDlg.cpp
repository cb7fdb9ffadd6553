/*
 * Lets the user enter a preset's name, category and description, and hands them back as a
 * SettingHeader. The constructor builds the form and its signal connections first and fills it
 * afterwards, since choosing a radio button in OfferCategories relies on those connections to
 * enable the matching category field. OK runs accept(), which closes the dialog only if
 * Objection() returns no text, so Header() is meant to be read after an accepted exec(). The
 * auto-rotate check box is optional, and its pointer stays null when it was not requested.
 */
#include "UILib/presets/EditSettingsDlg.h"

#include "FrameworkLib/presets/RecentPresets.h"
#include "UILib/presets/PresetDialogs.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr FourCC kAutoRotateKey{"SSa8"};
constexpr int kDescriptionHeight = 70;

/// A window can take the keyboard only once it is on the screen.
constexpr int kActivateDelayMs = 10;

} // namespace

// The input widgets start without a parent; the layouts built here give them to the dialog or the
// category box, which then delete them.
EditSettingsDlg::EditSettingsDlg(QWidget* parent, const SettingHeader& proposal, QStringList categories,
                                 bool showAutoRotate)
    : QDialog(parent), m_nameEdit(new QLineEdit(proposal.name)), m_existingButton(new QRadioButton(tr("Existing"))),
      m_newButton(new QRadioButton(tr("New"))), m_categoryCombo(new QComboBox), m_newCategoryEdit(new QLineEdit),
      m_descriptionEdit(new QTextEdit)
{
    setWindowTitle(tr("Save Preset"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildForm(showAutoRotate));
    layout->addWidget(BuildButtons());

    m_descriptionEdit->setPlainText(proposal.description);
    OfferCategories(std::move(categories), proposal.category);
    // Comes after OfferCategories, because checking New there moves the focus to the new category
    // field.
    m_nameEdit->setFocus(Qt::TabFocusReason);
    m_nameEdit->selectAll();
}

SettingHeader EditSettingsDlg::Header() const
{
    // The radio button decides which category field counts; text left in the other one is not
    // returned.
    return {m_nameEdit->text(),
            m_existingButton->isChecked() ? m_categoryCombo->currentText() : m_newCategoryEdit->text(),
            m_descriptionEdit->toPlainText().trimmed()};
}

void EditSettingsDlg::LoadAutoRotate(const MediaParams& params, bool forceOn)
{
    if (m_autoRotateCheck)
        m_autoRotateCheck->setChecked(forceOn || GetParamBool(params, kAutoRotateKey));
}

void EditSettingsDlg::StoreAutoRotate(MediaParams& params) const
{
    if (m_autoRotateCheck)
        params.SetValue(kAutoRotateKey, m_autoRotateCheck->isChecked());
}

void EditSettingsDlg::accept()
{
    // An objection leaves the dialog open with the entries intact, as QDialog::accept is not
    // reached.
    if (const QString objection = Objection(); !objection.isEmpty())
        PresetDialogs(this).Tell(IPresetDialogs::Severity::Critical, objection);
    else
        QDialog::accept();
}

void EditSettingsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing places the window; when shown again it keeps the position it has.
    if (std::exchange(m_positioned, true))
        return;

    // Centres the dialog across the active window and puts its top one dialog height below that
    // window's top. With a window 1000 wide at x 200 and top 100, a dialog of 400 by 300 goes to x
    // 499, y 400, as QRect's integer centre is 699.
    if (const QWidget* active = QApplication::activeWindow(); active && active != this)
        move(active->geometry().center().x() - width() / 2, active->geometry().top() + height());
    // Having the dialog as the timer's context cancels the call if it is destroyed within the
    // delay.
    QTimer::singleShot(kActivateDelayMs, this, &QWidget::activateWindow);
}

QLayout* EditSettingsDlg::BuildForm(bool showAutoRotate)
{
    m_nameEdit->setObjectName("nameEdit");
    m_nameEdit->setToolTip(tr("You can edit the preset name here."));
    m_descriptionEdit->setAcceptRichText(false);
    m_descriptionEdit->setMaximumHeight(kDescriptionHeight);
    m_descriptionEdit->setToolTip(tr("Enter the description of your preset here. It will be displayed as a tooltip\n"
                                     "when you hover your mouse over the preset."));

    const auto line = [] {
        QFrame* line = CreateLineFrame();
        line->setObjectName("hrLine");
        return line;
    };
    auto* spacer = new QWidget;
    spacer->setMinimumSize(100, 2);
    m_nameEdit->setContentsMargins({});

    // Five columns: the labels, and the fields that span the other four.
    auto* form = new QGridLayout;
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addWidget(new QLabel(tr("Preset Name:")), 0, 0, Qt::AlignRight);
    form->addWidget(m_nameEdit, 0, 1, 1, 4);
    form->addWidget(line(), 1, 0, 1, 5);
    form->addWidget(spacer, 2, 0, 1, 5);
    form->addWidget(BuildCategoryBox(), 3, 0, 1, 5);
    form->addWidget(line(), 4, 0, 1, 5);
    form->addWidget(new QLabel(tr("Description:")), 5, 0, Qt::AlignRight);
    form->addWidget(m_descriptionEdit, 5, 1, 1, 4);

    if (showAutoRotate) {
        auto* label = new QLabel(tr("Auto-rotate size"));
        label->setToolTip(tr("Automatically rotate the size so that it best matches the orientation of the image"));
        m_autoRotateCheck = new QCheckBox;
        m_autoRotateCheck->setToolTip(label->toolTip());
        // Holds until LoadAutoRotate sets the box from the parameters.
        m_autoRotateCheck->setChecked(true);
        form->addWidget(label, 7, 0);
        form->addWidget(m_autoRotateCheck, 7, 2);
    }
    return form;
}

QWidget* EditSettingsDlg::BuildCategoryBox()
{
    auto* box = new QGroupBox(tr("Category"));
    box->setFont(UIFont(FontRole::Title));
    box->setToolTip(tr("You can change the category using these controls. You can use one of the existing categories "
                       "or create a new one."));
    m_newCategoryEdit->setObjectName("newCategoryEdit");

    auto* grid = new QGridLayout(box);
    grid->addWidget(m_existingButton, 1, 0);
    grid->addWidget(m_categoryCombo, 1, 1, 1, 3);
    grid->addWidget(m_newButton, 2, 0);
    grid->addWidget(m_newCategoryEdit, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    // Both buttons need connections. They start unchecked, so the first setChecked(true) emits
    // toggled from that button alone; without the handler on New, a dialog that opens with New
    // chosen would leave the combo box enabled. Later changes emit from both, with the same
    // result.
    connect(m_existingButton, &QRadioButton::toggled, m_categoryCombo, &QWidget::setEnabled);
    connect(m_existingButton, &QRadioButton::toggled, m_newCategoryEdit, &QWidget::setDisabled);
    connect(m_newButton, &QRadioButton::toggled, this, [this](bool on) {
        m_categoryCombo->setDisabled(on);
        m_newCategoryEdit->setEnabled(on);
        if (on)
            m_newCategoryEdit->setFocus();
    });
    return box;
}

QWidget* EditSettingsDlg::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Close the dialog and apply changes"));
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(tr("Close the dialog and discard changes"));
    connect(buttons, &QDialogButtonBox::accepted, this, &EditSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditSettingsDlg::reject);
    return buttons;
}

void EditSettingsDlg::OfferCategories(QStringList categories, const QString& proposal)
{
    const bool none = categories.isEmpty();
    categories.sort(Qt::CaseInsensitive);
    categories.removeAll(RecentlyUsedCategory());
    // The list is sorted and filtered before it is added, so an index in `categories` is also the
    // index in the combo box.
    m_categoryCombo->addItems(categories);

    // The search is case-sensitive: with "Film" in the list, the proposal "film" goes to New as
    // typed text.
    if (const int index = categories.indexOf(proposal); index >= 0 && !proposal.isEmpty()) {
        m_existingButton->setChecked(true);
        m_categoryCombo->setCurrentIndex(index);
    } else {
        // Objection() would refuse the protected name on OK, so such a proposal gets the same
        // default text as an empty one.
        m_newButton->setChecked(true);
        m_newCategoryEdit->setText(proposal.isEmpty() || proposal == RecentlyUsedCategory() ? tr("My Presets")
                                                                                            : proposal);
    }
    // With an empty list the search above has found nothing, so New is already checked and
    // disabling Existing leaves a usable choice.
    if (none) {
        m_categoryCombo->setDisabled(true);
        m_existingButton->setDisabled(true);
    }
}

QString EditSettingsDlg::Objection() const
{
    if (m_nameEdit->text().isEmpty())
        return tr("The Name cannot be empty");
    if (m_newButton->isChecked() && m_newCategoryEdit->text().isEmpty())
        return tr("The Category name cannot be empty");
    // Case is ignored, so another capitalization of the protected name is refused too.
    if (m_newCategoryEdit->text().compare(RecentlyUsedCategory(), Qt::CaseInsensitive) == 0)
        return '"' + RecentlyUsedCategory() + "\" " + tr("is a protected category and cannot be used.");
    return {};
}
