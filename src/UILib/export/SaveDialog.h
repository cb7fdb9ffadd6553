#pragma once

#include "FrameworkLib/imageio/ImageWriteOptions.h"
#include "FrameworkLib/library/MediaItem.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

/// Asks where and how to export. It remembers the choices, and wants a second click before files are overwritten.
class SaveDialog : public QDialog {
    Q_OBJECT

public:
    SaveDialog(QWidget* parent, MediaList items);

    /// Final once the dialog is accepted.
    const ImageWriteOptions& Options() const { return m_options; }

private:
    QGridLayout* BuildFolderGroup();
    QGridLayout* BuildNamingGroup();
    QGridLayout* BuildFileSettingsGroup();
    QWidget* BuildQualityRow();
    QGridLayout* BuildMetadataGroup();
    QGridLayout* BuildSizeGroup();
    QWidget* BuildOverwriteWarning();
    QLayout* BuildButtons();

    void OnBrowseClicked();
    void OnSaveClicked();

    /// After a change of the folder, suffix or file type.
    void OnTargetsChanged();
    QString ExampleText() const;

    const MediaList m_items;
    ImageWriteOptions m_options;

    QRadioButton* m_otherFolder = nullptr;
    QLineEdit* m_folderField = nullptr;
    QLabel* m_example = nullptr;
    QWidget* m_qualityRow = nullptr;
    QComboBox* m_compression = nullptr;
    QWidgetList m_tiffWidgets;
    QCheckBox* m_resize = nullptr;
    QWidget* m_warning = nullptr;
    QListWidget* m_overwriteList = nullptr;
    QPushButton* m_exportButton = nullptr;
};

/// A folder as the dialog shows it: relative to the home folder when it lies inside.
QString DisplayFolderPath(const QString& folder);
