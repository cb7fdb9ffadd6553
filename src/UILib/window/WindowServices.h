#pragma once

class Analytics;
class DBManager;
class ItemDispatcher;
class MediaCache;
class OVThreadPool;
class SettingsManager;
class WindowSessionLink;

/// What the composition root hands a main window, which hands each part that it builds what that part uses. Each
/// outlives the window.
struct WindowServices {
    /// The window attaches itself while it lives.
    WindowSessionLink& session;
    DBManager& library;
    MediaCache& cache;
    ItemDispatcher& notices;
    OVThreadPool& tasks;
    Analytics& usage;
    SettingsManager& presets;
};
