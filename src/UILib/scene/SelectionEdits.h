#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/RedrawThrottle.h"
#include "UILib/scene/SceneTypes.h"

#include <QObject>

class BrowserItem;
class WindowSessionLink;
class PreviewStage;
class SceneLayout;

/// Writes the window's edits into the selected images and has them rendered again; copies and pastes looks between
/// images; and sends the current image's own set to the window, which shows it in the controls.
class SelectionEdits : public QObject {
    Q_OBJECT

public:
    /// `state` is the scene's; `session` leads to the window, while there is one. Everything given outlives the edits.
    SelectionEdits(BrowserItem& browser, PreviewStage& stage, SceneLayout& layout, const SceneState& state,
                   const WindowSessionLink& session);

    /// Marks each image's look as modified.
    void SetValue(FourCC key, const QVariant& value);
    /// A value that changes only how the images are shown: they take it unmarked, and the preview and cells show it.
    void SetDisplayValue(FourCC key, const QVariant& value);
    /// Merges the set into each image; an empty set resets them. The window's echo of a broadcast is ignored.
    void Merge(const MediaParams& params);
    /// Takes the current image's look, to paste later.
    void Copy(const MediaItemPtr& current);
    void Paste();
    /// Sends the image's set, completed with the defaults, to the window.
    void Broadcast(const MediaItem& image);

    /// Renders the item again, soon.
    void MarkDirty(const MediaItemPtr& item);
    /// Renders the preview again, or else the dirty cells, once a burst of edits has paused for 10 ms.
    void RequestRedraw() { m_redraws.Request(); }
    void InvalidateSelected();
    /// Every cell, and the preview.
    void RefreshAll();
    void AbortRendering();

signals:
    /// What the controls should show: the new current image's set or a pasted one.
    void ParametersChanged(const MediaParamsPtr& params);

private:
    void Redraw();

    BrowserItem& m_browser;
    PreviewStage& m_stage;
    SceneLayout& m_layout;
    const SceneState& m_state;
    const WindowSessionLink& m_session;
    RedrawThrottle m_redraws;
    MediaParams m_clipboard;
    bool m_broadcasting = false; ///< While a set travels to the window, which echoes it.
};
