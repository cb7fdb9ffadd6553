#pragma once

#include "FrameworkLib/params/IEditingSession.h"

#include <QList>
#include <QUrl>

#include <memory>

class MediaItem;

/// The main window, as controls, presets, the preview scene and the crop tool see it. The window attaches itself to the
/// link that they are handed (`WindowSessionLink`). For the GUI thread only.
class IWindowSession : public IEditingSession {
public:
    /// Writes into the current parameter set alone: no control, image or undo list hears of it.
    virtual void SetCurrentValue(FourCC key, const QVariant& value) = 0;

    /// The current set without its transient keys.
    virtual MediaParams GetSavableParameters() const = 0;

    virtual void setModifiedFlag(bool modified) = 0;
    virtual void UpdateWindowTitle() = 0;

    /// Closes one undo step for every selected image.
    virtual void AddStepToUndoStack() = 0;

    /// Starts the item's undo list with its present parameters, unless it has one.
    virtual void InitUndoStack(const std::shared_ptr<MediaItem>& item) = 0;

    /// True while undo or redo is pushing restored values into the controls.
    virtual bool IsUndoingOrRedoing() const = 0;

    /// Keeps copies of the current set and of the selected images' sets, before a hover preview.
    virtual void SaveParameters() = 0;

    /// Puts those copies back, when the pointer leaves without a choice.
    virtual void RestoreParameters() = 0;

    /// Drops those copies, when the previewed look was chosen.
    virtual void DiscardSavedParameters() = 0;

    /// Fills `target` for one image that `source` is pasted into.
    virtual void CopyParametersForPaste(const MediaParams& source, MediaParams& target) = 0;

    /// There is something to paste from now on.
    virtual void EnablePasteAction() = 0;

    /// Renders the library item again wherever it is shown.
    virtual void invalidateThisItem(unsigned rowId) = 0;

    /// Imports the supported image files among `urls`, and tells the user of the others.
    virtual void urlsDropped(const QList<QUrl>& urls) = 0;

    /// True while the user holds the key that shows the unprocessed image.
    virtual bool IsShowingOriginal() const = 0;
};
