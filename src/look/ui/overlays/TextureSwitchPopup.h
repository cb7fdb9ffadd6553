#pragma once

#include "look/overlay/TextureLibrary.h"

#include <QDialog>
#include <QElapsedTimer>

class QListWidget;
class QListWidgetItem;
class QPropertyAnimation;

/// The library of one kind of overlay, as icons beside a list of categories. Pointing at an icon previews it and a
/// click chooses it; the user's own overlays are imported, edited and deleted from here.
class TextureSwitchPopup : public QDialog {
    Q_OBJECT

public:
    TextureSwitchPopup(FourCC kind, QWidget* parent);

    const TextureLibrary& Library() const { return m_library; }

    /// Reads the folders, and unless told otherwise announces the first built-in overlay as chosen.
    void LoadLibrary(bool announceFirst = true);

    /// False while it shows and for a moment afterwards, so that the click that closed it does not open it again.
    bool CanOpen() const;

    /// Fades in next to `button`, which is in global coordinates.
    void ShowAt(const QRect& button);

    /// Marks the entry's icon and turns to its category. Announces nothing.
    void SelectTexture(const TextureDef& entry);

    /// Another overlay of the category of the one selected icon; null when there is none, or not exactly one icon is
    /// selected.
    const TextureDef* PickSimilarTexture();

signals:
    /// With `addUndo` the entry was chosen; without, it is being previewed.
    void TextureSelected(const TextureDef& entry, bool addUndo);

    /// These two come in pairs, however the popup goes away.
    void popupOpen();
    void popupClosed(bool chosen);

    /// From the import and edit dialog.
    void texturePreview(const QString& layerText);

    /// That dialog ended without an overlay to show.
    void restoreConfig();

    /// The categories of the library's entries, each once and sorted, once they are listed anew.
    void categoriesUpdated(const QStringList& categories);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildWidgets();
    void DoSetup();
    void FillIcons();
    void FillCategories();
    void FilterByCategory(int row);
    void ShowSelection();
    const TextureDef& EntryOf(const QListWidgetItem* icon) const;

    void Preview(const TextureDef& entry);
    void Choose(const TextureDef& entry);
    void Fade(double from, double to);
    void ReportClosed();

    void ShowContextMenu(QPoint globalPosition);
    void RunAside(const std::function<void()>& dialog);
    std::optional<TextureDef> RunEditDialog(std::optional<TextureDef> entry);
    /// Reads the library again, and announces the overlay of the image quietly; false when it is not found.
    bool ReloadAndPreview(const QString& imagePath);
    void ImportTexture();
    void EditTexture(const TextureDef& entry);
    void DeleteTexture(const TextureDef& entry);

    TextureLibrary m_library;
    QString m_selectedPath; ///< An image path, which outlasts a reload.
    ParkMillerRandom m_random;

    QListWidget* m_categories;
    QListWidget* m_icons; ///< One row for each entry, in the library's order.
    QPropertyAnimation* m_fade;
    QElapsedTimer m_sinceHidden;

    bool m_listsFilled = false; ///< Not before the first opening, which spares reading the thumbnails.
    bool m_open = false;        ///< Between `popupOpen` and `popupClosed`.
    bool m_chosen = false;
    bool m_previewing = false;
    bool m_aside = false; ///< Hidden for a dialog, but still open.
};
