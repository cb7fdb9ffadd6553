#pragma once

#include "FrameworkLib/presets/SettingsManager.h"

#include <QWidget>

#include <memory>

class MediaCache;
class MediaItem;
class OVRollUpControl;
class QBoxLayout;
class SettingsScene;
class SettingsView;
class WindowSessionLink;

/// What the preset panel works with; each outlives it.
struct PresetPanelServices {
    SettingsManager& manager;
    /// Renders the thumbnails.
    MediaCache& cache;
    /// The window that a chosen preset goes to.
    const WindowSessionLink& session;
};

/// The preset browser panel: every preset as a thumbnail of the current image, by category, with filters and a search.
/// It remembers its width, columns and filter between runs, and gives the manager its dialogs.
class SettingsWidget : public QWidget {
    Q_OBJECT

public:
    /// A `folderRollUp` is taken over and placed below the presets, behind a splitter.
    SettingsWidget(QWidget* parent, const PresetPanelServices& services, OVRollUpControl* folderRollUp = nullptr);
    ~SettingsWidget() override;

    /// Renders the thumbnails from this item; null, or a folder, leaves them blank. A running hover preview ends first,
    /// which restores the window's parameters, so call it before the window takes those of the new image.
    void SetCurrentImage(const std::shared_ptr<MediaItem>& item);

    /// Renders the thumbnails again, as after a crop.
    void InvalidateThumbnails();

    void ClearSelection();
    void SelectNextSetting();
    void SelectPreviousSetting();

    /// After the preferences have changed.
    void ReadHoverPreviewSetting();

    SettingsScene& Scene() const { return *m_scene; }

    /// The width that the panel had in the last run.
    QSize sizeHint() const override { return m_initialSize; }

signals:
    /// A preset was applied.
    void AddUndoStep();
    /// The user stepped on with no preset to go to.
    void LoadNeutralSetting();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLayout* BuildTitleRow();
    void AddColumnButtons(QBoxLayout& row);
    void RestoreState();

    const PresetPanelServices m_services;
    SettingsScene* m_scene;
    SettingsView* m_view;
    std::weak_ptr<MediaItem> m_image;
    QSize m_initialSize;
};
