#pragma once

#include "FrameworkLib/presets/SettingsManager.h"

#include <QWidget>

#include <memory>

class MediaItem;
class OVRollUpControl;
class QBoxLayout;
class SettingsScene;
class SettingsView;

/// The preset browser panel: every preset as a thumbnail of the current image, by category, with filters and a search.
/// It remembers its width, columns and filter between runs, and gives the manager its dialogs.
class SettingsWidget : public QWidget {
    Q_OBJECT

public:
    /// A `folderRollUp` is taken over and placed below the presets, behind a splitter.
    explicit SettingsWidget(QWidget* parent, OVRollUpControl* folderRollUp = nullptr,
                            SettingsManager& manager = SettingsManager::Instance());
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

    SettingsManager& m_manager;
    SettingsScene* m_scene;
    SettingsView* m_view;
    std::weak_ptr<MediaItem> m_image;
    QSize m_initialSize;
};
