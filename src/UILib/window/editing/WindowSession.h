#pragma once

#include "UILib/window/editing/ControlBinding.h"
#include "UILib/window/editing/UndoHistory.h"

#include <QObject>
#include <QSet>

class DBManager;
class MainScene;
class SettingsManager;

/// The main window's editing session: owns the current parameter set, and keeps it, the controls, the selected images
/// and the highlighted preset in step, whichever of them a change comes from; keeps each image's undo history and the
/// way back from a look tried under the pointer; and names the set. The window answers as `IWindowSession` from here.
class WindowSession : public QObject {
    Q_OBJECT

public:
    /// Everything given outlives the session.
    WindowSession(MainScene& scene, SettingsManager& presets, const DBManager& library);

    void RegisterControl(ParameterControl* control, bool isPrimary);
    /// The edits of `key` change only what the preview shows.
    void AddDisplayKey(FourCC key) { m_displayKeys.insert(key); }
    const ControlBinding& Controls() const { return m_controls; }

    const MediaParams& Current() const { return m_current; }
    /// Writes into the current set alone.
    void SetCurrentValue(FourCC key, const QVariant& value) { m_current.SetValue(key, value); }
    void SetModified(bool modified);
    /// The current set without its transient keys and those of the other filter mode.
    MediaParams Savable() const;
    /// What the window's title says of the set: the company and the set's name; empty while the set has none.
    QString Title() const;
    /// Asks for a name, and keeps the current set as a preset of the user's.
    void SaveAsPreset();

    /// Makes `set`, completed with the defaults, the current one. The images stay as they are.
    void Show(MediaParams set);
    /// Shows the look to start with: in a plug-in run that brought no parameters, the one last accepted, which the
    /// image editor's picture takes too; else an empty set, since images bring their own looks.
    void ShowLastLook();
    /// Keeps the current set as the look last accepted: for the next plug-in run, and among the recent presets.
    void KeepAsLastLook() const;
    /// Resets the current set and the selected images, as one undo step.
    void LoadNeutral();

    /// Unless it has one already; null is passed over.
    void BeginHistory(const MediaItemPtr& image);
    void AddUndoStep();
    /// Undoes or redoes one step of each selected image, and beeps if none has one.
    void StepThroughHistory(UndoHistory::Direction direction);
    bool IsRestoringHistory() const { return m_restoringHistory; }
    const UndoHistory& History() const { return m_history; }

    // A look under the pointer is tried on the images themselves; these keep the way back.
    void BeginTrial();
    void RevertTrial();
    void KeepTrial() { m_beforeTrial.reset(); }

signals:
    /// An edit, or one value of a whole set that the controls have just been shown.
    void ValueArrived(FourCC key, const QVariant& value);
    /// The set's name or its modified mark may have changed.
    void IdentityChanged();
    /// The set no longer equals the preset it came from.
    void FirstEdited();

private:
    struct Snapshot {
        MediaParams current;
        std::vector<std::pair<MediaItemPtr, MediaParams>> images;
    };

    void OnControlEdited(FourCC key, const QVariant& value);
    void onNewParameters(const MediaParamsPtr& set);
    void CopyCurrentParametersToControls();
    void ApplyStoredParameters(const MediaItemPtr& image, const MediaParams& set);

    MainScene& m_scene;
    SettingsManager& m_presets;
    const DBManager& m_library;
    MediaParams m_current;
    ControlBinding m_controls;
    UndoHistory m_history;
    std::optional<Snapshot> m_beforeTrial;
    bool m_copyingToControls = false;
    bool m_restoringHistory = false;
    bool m_countNextEdit = true; ///< The usage report counts gestures, not their steps.
    QSet<FourCC> m_displayKeys;
};
