#pragma once

#include "FrameworkLib/presets/IPresetBrowser.h"
#include "UILib/presets/browser/CategoryObject.h"
#include "UILib/presets/browser/HoverPreview.h"
#include "UILib/presets/browser/PresetFilter.h"
#include "UILib/presets/browser/PresetNavigation.h"
#include "UILib/presets/browser/ThumbnailLayout.h"
#include "UILib/presets/browser/ThumbnailUpdater.h"

#include <QGraphicsScene>

class SettingsManager;
class WindowSessionLink;

/// The preset browser's scene: it stacks the categories, filters their thumbnails, and keeps the selection, which
/// applies a preset to the main window.
class SettingsScene final : public QGraphicsScene, public IPresetBrowser {
    Q_OBJECT

public:
    /// Empty until it is given to the manager's library as its browser. A chosen or hovered preset shows in the window
    /// of `session`. Both outlive the scene.
    SettingsScene(SettingsManager& manager, const WindowSessionLink& session, QObject* parent);
    ~SettingsScene() override;

    void Clear() override;
    void AddSettings(const std::vector<SettingEntry>& entries) override;
    void RemoveSetting(const QString& key) override;
    void SetFavorite(const QString& key, bool favorite) override;
    void RefreshFilter(bool showSelection) override;
    QStringList OrderedKeys() const override;
    void SelectSetting(const QString& key) override;
    void HighlightSetting(const QString& key) override;
    void ClearSelection() override;
    QString SelectedKey() const override { return m_selectedKey; }
    /// Whether the selected thumbnail is framed; a new image's are only once its plain picture has come.
    bool ShowsSelection() const { return m_selectionFramed; }

    SettingsManager& Manager() const { return m_manager; }
    const WindowSessionLink& Session() const { return m_session; }
    /// Asks the user first.
    void DeleteSetting(const QString& key);

    /// Null for a key without an item.
    SettingThumbnail* Thumbnail(const QString& key) const { return m_thumbnails.value(key); }
    const std::vector<CategoryObject*>& Categories() const { return m_categories; }
    /// Those of the open categories in the view, and one row above it.
    std::vector<SettingThumbnail*> ThumbnailsInView() const;

    const ThumbnailLayout& Layout() const { return m_layout; }
    void SetViewWidth(int width);
    void SetColumnCount(int columns);
    void viewScrolled() { m_updater.RequestAfterPause(); }
    void collapseAll();

    /// Null for no image.
    void SetCurrentImage(std::unique_ptr<IThumbnailSource> source);
    bool HasImage() const { return m_updater.HasImage(); }
    void InvalidateThumbnails();

    const PresetFilter& ActiveFilter() const { return m_filter; }
    /// A null `filterMode` keeps the last one.
    void ShowTab(PresetFilter::Tab tab, FourCC filterMode = {});
    void filterTextChanged(const QString& text);

    void SelectNextSetting();
    void SelectPreviousSetting();

    /// Shows the preset on the main window's image until `EndHoverPreview`.
    void HoverSetting(const QString& key);
    void EndHoverPreview() { m_hover.End(); }
    void SetHoverPreviewEnabled(bool enabled) { m_hoverEnabled = enabled; }

signals:
    void AddUndoStep();
    void userSettingSelected(bool isUserSetting);
    void tabChanged();
    /// There was no preset to step on to.
    void pressHome();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CategoryObject& CategoryNamed(const QString& name);
    static CategoryObject& CategoryOf(const SettingThumbnail& thumbnail);
    void DeleteThumbnail(const QString& key);

    void Relayout();
    void StackCategories();
    void OnCategoryAnimationEnded();
    void EnsureSelectionVisible();
    void ScrollToSelectionWhenAtRest();

    NavigationCells Cells() const;
    bool SelectInOrder(int step);
    void SelectByRow(int step);

    SettingsManager& m_manager;
    const WindowSessionLink& m_session;
    ThumbnailLayout m_layout;
    std::vector<CategoryObject*> m_categories; ///< By name, whatever its case.
    QHash<QString, SettingThumbnail*> m_thumbnails;
    ThumbnailUpdater m_updater;

    PresetFilter m_filter;
    QHash<CategoryObject*, bool> m_expandedBeforeSearch;
    std::vector<CategoryObject*> m_expandedForRecent;

    QString m_selectedKey;
    bool m_selectionFramed = true;
    int m_rememberedColumn = -1; ///< Where moving by rows began, kept through shorter rows.
    bool m_scrollToSelectionPending = false;
    HoverPreview m_hover{m_session};
    bool m_hoverEnabled = true;
};
