#pragma once

class DBManager;
class ItemDispatcher;
class IWindowSession;
class MediaCache;

/// What the main scene and its parts work with. Each outlives the scene.
struct SceneServices {
    DBManager& library;
    /// Tells of the library's changes.
    ItemDispatcher& notices;
    /// Renders the thumbnails, the preview and the navigator.
    MediaCache& cache;
    /// The window that the scene edits for; may be null. Then pasting takes the copied set whole, no undo step is kept,
    /// and a drop brings nothing.
    IWindowSession* session = nullptr;
};
