#pragma once

class Analytics;
class DBManager;
class ItemDispatcher;
class MediaCache;
class SettingsManager;

/// What the composition root hands a main window, which hands each part that it builds what that part uses. Each
/// outlives the window.
struct WindowServices {
    DBManager& library;
    MediaCache& cache;
    /// Tells of the library's changes.
    ItemDispatcher& notices;
    Analytics& usage;
    SettingsManager& presets;
};
