#pragma once

#include "FrameworkLib/params/SettingHeader.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTextEdit;

/// Asks for a preset's name, category and description. It refuses an empty name or category, and the category of the
/// recently used presets.
class EditSettingsDlg : public QDialog {
    Q_OBJECT

public:
    /// `categories` are offered as the existing ones. `showAutoRotate` adds the check box "Auto-rotate size".
    EditSettingsDlg(QWidget* parent, const SettingHeader& proposal, QStringList categories,
                    bool showAutoRotate = false);

    /// The name and category as typed, and the description without white space at its ends.
    SettingHeader Header() const;

    /// These do nothing without the check box.
    void LoadAutoRotate(const MediaParams& params, bool forceOn);
    void StoreAutoRotate(MediaParams& params) const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* BuildForm(bool showAutoRotate);
    QWidget* BuildCategoryBox();
    QWidget* BuildButtons();
    void OfferCategories(QStringList categories, const QString& proposal);
    /// Empty when the entries are acceptable.
    QString Objection() const;

    QLineEdit* m_nameEdit;
    QRadioButton* m_existingButton;
    QRadioButton* m_newButton;
    QComboBox* m_categoryCombo;
    QLineEdit* m_newCategoryEdit;
    QTextEdit* m_descriptionEdit;
    QCheckBox* m_autoRotateCheck = nullptr;
    bool m_positioned = false;
};
