#pragma once

#include "look/overlay/UserOverlays.h"

#include <QDialog>
#include <QTemporaryDir>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

/// Adds an image to the user's overlays, or changes the name, category, blend mode and rotation of one of them.
class TextureEditDlg : public QDialog {
    Q_OBJECT

public:
    /// Edits `entry`; without one it imports, and begins by asking for the file.
    TextureEditDlg(QWidget* parent, FourCC kind, const QStringList& categories, std::optional<TextureDef> entry = {});

    /// The edited or the new overlay; nothing when none was imported.
    const std::optional<TextureDef>& Entry() const { return m_entry; }

    /// Writes the overlay, or says why not, and closes.
    void accept() override;

signals:
    /// The layer as it would be if the user chose OK now.
    void texturePreview(const QString& layerText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayout();
    QLayout* CreateFileRow();
    QLayout* CreateButtonRow();
    QWidget* CreateWarningRow();
    void ShowEntry();
    void SelectDefaultCategory();

    void Browse();
    void FillBlendList(bool hasAlpha);
    void UpdateOkButton();
    void EmitPreview();
    QString PreviewPathOf(const QString& path);
    OverlayDetails Details() const;

    const FourCC m_kind;
    const bool m_editing;
    std::optional<TextureDef> m_entry;
    QString m_sourcePath;                           ///< Of the file to import, once one could be read.
    QString m_previewPath;                          ///< The same file, by a name that a layer text can hold.
    std::unique_ptr<QTemporaryDir> m_previewFolder; ///< For a link to a file whose name a layer text cannot hold.
    int m_previewCount = 0;
    bool m_previewedOnShow = false;
    QImage m_thumbnail;

    QLabel* m_preview;
    QLineEdit* m_file = nullptr; ///< Only when importing.
    QLineEdit* m_name;
    QComboBox* m_category;
    QComboBox* m_blend;
    QCheckBox* m_autoRotate;
    QPushButton* m_ok;
    QWidget* m_warning;
};
