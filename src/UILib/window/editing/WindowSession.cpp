/*
 * Holds the parameter set that the controls show, m_current, and keeps controls, scene, presets
 * and undo history in step with it. A control's edit goes through OnControlEdited into that set
 * and on to the scene; a whole set from the presets or the scene goes through onNewParameters to
 * the controls. While a set is copied to the controls or a step of the history is restored, a flag
 * keeps AddUndoStep from recording. BeginTrial takes a snapshot of the set and the selected
 * images, and RevertTrial puts it back.
 */
#include "UILib/window/editing/WindowSession.h"

#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/MainScene.h"
#include "UILib/window/LastLook.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace {

/// Every write sends a notice, which adds up when a slider moves with many images selected.
void MarkUnsaved(MediaItem& image)
{
    if (!image.GetRenderParams().Values().value(Key::UnsavedChanges).toBool())
        image.SetValue(Key::UnsavedChanges, true);
}

/// No look holds a crop: one that has changed during a trial was made with the crop tool, and outlasts the trial.
MediaParams WithCropOf(const MediaParams& now, MediaParams before)
{
    // The crop is compared as text, and when it differs the aspect ratio goes along with it, so
    // that the two stay matched.
    if (GetParamText(now, Key::CropAndRotation) != GetParamText(before, Key::CropAndRotation)) {
        for (const FourCC key : {Key::CropAndRotation, Key::CropAspectRatio})
            before.SetValue(key, GetParamText(now, key));
    }
    return before;
}

} // namespace

WindowSession::WindowSession(MainScene& scene, SettingsManager& presets, const DBManager& library)
    : m_scene(scene), m_presets(presets), m_library(library)
{
    // A set from the presets goes on to the scene, one from the scene to the presets, and neither
    // back to its sender. The session takes it first, so that renders of the selected images are
    // aborted before the other side gets it.
    connect(&presets, &SettingsManager::newParametersFromSettingsManager, this, [this](const MediaParamsPtr& set) {
        onNewParameters(set);
        m_scene.onNewParameters(set);
    });
    connect(&scene, &MainScene::newParametersFromBrowser, this, [this](const MediaParamsPtr& set) {
        onNewParameters(set);
        m_presets.onNewParameters(set);
    });
}

void WindowSession::RegisterControl(ParameterControl* control, bool isPrimary)
{
    m_controls.Add(control, isPrimary);
    connect(control, &ParameterControl::ValueChanged, this, &WindowSession::OnControlEdited);
    connect(control, &ParameterControl::AddUndoStep, this, &WindowSession::AddUndoStep);
}

void WindowSession::OnControlEdited(FourCC key, const QVariant& value)
{
    // A value that only chooses what the preview shows leaves the look as it was: nothing is marked modified or
    // unsaved. It is still an edit of its key, and counted as one.
    const bool display = m_displayKeys.contains(key);
    if (!display) {
        for (const MediaItemPtr& image : m_scene.GetSelectedItems())
            MarkUnsaved(*image);
    }

    // While a whole set is copied to the controls, m_current already holds it: values reported
    // then are passed on, but neither stored nor counted.
    if (!m_copyingToControls) {
        if (!display && !GetParamBool(m_current, Key::SettingModified)) {
            CountUsageEvent("ParamModified");
            SetModified(true);
            emit FirstEdited();
        }
        // AddUndoStep sets the flag again, so a slider's many values between two undo steps count
        // as one edit.
        if (std::exchange(m_countNextEdit, false))
            CountUsageEvent("ParamModified:" + ParameterRegistry::NameOf(key));
        m_current.SetValue(key, value);
    }
    emit ValueArrived(key, value);
    if (display)
        m_scene.OnDisplayParameterChanged(key, value);
    else
        m_scene.OnUIParameterChanged(key, value);
}

void WindowSession::SetModified(bool modified)
{
    m_current.SetValue(Key::SettingModified, modified);
    emit IdentityChanged();
}

MediaParams WindowSession::Savable() const
{
    MediaParams set = MediaParams::PersistentCopy(m_current, false);
    for (const FourCC key : set.Values().keys()) {
        if (!ParameterRegistry::IsPersistent(key) && MediaParams::IsIdentityKey(key))
            set.Remove(key);
    }
    return set;
}

QString WindowSession::Title() const
{
    const QString name = SettingDisplayName("|", m_current);
    return name.isEmpty() ? QString() : CompanyName() + ' ' + name;
}

void WindowSession::SaveAsPreset()
{
    m_presets.SaveCurrent();
}

void WindowSession::BeginHistory(const MediaItemPtr& image)
{
    if (image)
        m_history.Begin(*image);
}

void WindowSession::onNewParameters(const MediaParamsPtr& set)
{
    m_scene.ForceAbortRenderingForSelectedImages();
    m_current = *set;
    CopyCurrentParametersToControls();
    // Comes last, so that whoever hears IdentityChanged finds the controls already filled.
    SetModified(GetParamBool(*set, Key::SettingModified));
}

void WindowSession::CopyCurrentParametersToControls()
{
    const QScopedValueRollback copying(m_copyingToControls, true);
    const MediaParams::ValueMap values = m_current.Values(); // A control may write into the set meanwhile.
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        m_controls.ShowValue(entry.key(), entry.value());
        emit ValueArrived(entry.key(), entry.value());
    }
}

void WindowSession::Show(MediaParams set)
{
    onNewParameters(std::make_shared<MediaParams>(MediaParams::WithDefaults(set)));
}

void WindowSession::ShowLastLook()
{
    Show(ResumeLastLook(m_library));
}

void WindowSession::KeepAsLastLook() const
{
    SaveLastLook(m_current, m_presets);
}

void WindowSession::LoadNeutral()
{
    const auto neutral = std::make_shared<MediaParams>(m_current);
    neutral->Clear();
    m_scene.onNewParameters(neutral);
    m_presets.onNewParameters(neutral);
    Show(*neutral);
    // Records what the images hold at this moment, so it must follow the scene's onNewParameters.
    AddUndoStep();
    if (m_beforeTrial)
        BeginTrial(); // Or the pointer, leaving a preset, would bring the old look back.
    m_scene.update();

    if (auto* tool = dynamic_cast<ParameterControl*>(IActiveTool::Open()))
        tool->setToDefault();
}

void WindowSession::AddUndoStep()
{
    if (m_restoringHistory || m_copyingToControls)
        return;
    // Sets are recorded after an edit, so the look before the first one has to come from
    // BeginHistory: that records A, an edit records B, and a step back gives A.
    for (const MediaItemPtr& image : m_scene.GetSelectedItems())
        m_history.Record(*image);
    m_countNextEdit = true;
}

void WindowSession::StepThroughHistory(UndoHistory::Direction direction)
{
    // RevertTrial would overwrite whatever a step had put into the trial's images, so a step is
    // refused until the trial is over.
    if (m_beforeTrial && !m_beforeTrial->images.empty()) {
        QApplication::beep();
        return;
    }
    CountUsageEvent(direction == UndoHistory::Direction::Back ? "UnDo" : "ReDo");

    MediaList images = m_scene.GetSelectedItems();
    if (const MediaItemPtr current = m_scene.CurrentImage()) {
        // Taken out before it goes to the front, or a selected current image would move two steps.
        images.removeAll(current);
        images.prepend(current);
    }

    bool moved = false;
    for (const MediaItemPtr& image : images) {
        if (const std::optional<MediaParams> set = m_history.Step(*image, direction)) {
            ApplyStoredParameters(image, *set);
            moved = true;
        }
    }
    if (!moved)
        QApplication::beep();
}

void WindowSession::ApplyStoredParameters(const MediaItemPtr& image, const MediaParams& set)
{
    // Keeps AddUndoStep from recording while the set is shown, which would cut off the steps still
    // to be redone.
    const QScopedValueRollback restoring(m_restoringHistory, true);
    image->SetRenderParams(set, true);
    m_scene.setDirty(image);
    if (image == m_scene.CurrentImage()) {
        m_presets.onNewParameters(std::make_shared<MediaParams>(set));
        Show(set);
    }
}

void WindowSession::BeginTrial()
{
    // A second call replaces the earlier snapshot. Each image keeps its own set, since the
    // selected images may differ from m_current.
    m_beforeTrial = Snapshot{m_current, {}};
    for (const MediaItemPtr& image : m_scene.GetSelectedItems())
        m_beforeTrial->images.emplace_back(image, image->GetRenderParams());
}

void WindowSession::RevertTrial()
{
    // Emptied at once, so a second call finds no trial and does nothing.
    const std::optional<Snapshot> before = std::exchange(m_beforeTrial, std::nullopt);
    if (!before)
        return;

    for (const auto& [image, set] : before->images) {
        image->SetRenderParams(WithCropOf(image->GetRenderParams(), set), true);
        m_scene.setDirty(image); // It may no longer be selected.
    }
    m_current = WithCropOf(m_current, before->current);
    CopyCurrentParametersToControls();
    m_scene.InvalidateSelectedItems();
    // Emitted here because SetModified is not called: the modified flag came back with the
    // snapshot.
    emit IdentityChanged();
}
