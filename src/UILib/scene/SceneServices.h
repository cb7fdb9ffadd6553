#pragma once

class DBManager;
class ItemDispatcher;
class MediaCache;
class WindowSessionLink;

/// What the main scene and its parts work with. Each outlives the scene.
struct SceneServices {
    DBManager& library;
    /// Tells of the library's changes.
    ItemDispatcher& notices;
    /// Renders the thumbnails, the preview and the navigator.
    MediaCache& cache;
    /// The window that the scene edits for, while there is one. Without it, pasting takes the copied set whole, no undo
    /// step is kept, and a drop brings nothing.
    const WindowSessionLink& session;
};
