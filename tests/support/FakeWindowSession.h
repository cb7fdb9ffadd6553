#pragma once

#include "UILib/widgets/WindowSessionLink.h"

/// Stands in for the main window while it lives, and notes what it is asked. What it stands in for is handed `link`: a
/// link of its own, or one that outlives it and what it is handed to.
class FakeWindowSession : public IWindowSession {
public:
    FakeWindowSession() : FakeWindowSession(m_ownLink) {}
    explicit FakeWindowSession(WindowSessionLink& to) : link(to) { link.Attach(*this); }
    ~FakeWindowSession() override { link.Detach(*this); }

    MediaParams CurrentParameters() const override { return parameters; }
    void SetCurrentValue(FourCC key, const QVariant& value) override { parameters.SetValue(key, value); }
    MediaParams GetSavableParameters() const override { return MediaParams::PersistentCopy(parameters, false); }
    void setModifiedFlag(bool flag) override { modified = flag; }
    void UpdateWindowTitle() override {}
    void AddStepToUndoStack() override { ++undoSteps; }
    void InitUndoStack(const std::shared_ptr<MediaItem>&) override {}
    bool IsUndoingOrRedoing() const override { return undoing; }
    void SaveParameters() override { ++saves; }
    void RestoreParameters() override { ++restores; }
    void DiscardSavedParameters() override { ++discards; }
    void CopyParametersForPaste(const MediaParams& source, MediaParams& target) override { target = source; }
    void EnablePasteAction() override { pasteEnabled = true; }
    void invalidateThisItem(unsigned rowId) override { invalidatedRows.append(rowId); }
    void urlsDropped(const QList<QUrl>& urls) override { droppedUrls += urls; }
    bool IsShowingOriginal() const override { return showingOriginal; }

private:
    WindowSessionLink m_ownLink;

public:
    WindowSessionLink& link;
    MediaParams parameters;
    bool modified = false;
    bool undoing = false;
    bool showingOriginal = false;
    bool pasteEnabled = false;
    int undoSteps = 0;
    int saves = 0;
    int restores = 0;
    int discards = 0;
    QList<unsigned> invalidatedRows;
    QList<QUrl> droppedUrls;
};
