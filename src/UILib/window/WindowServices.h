#pragma once

class Analytics;
class DBManager;
class Exporter;
class Importer;
class ItemDispatcher;
class MediaCache;
class SettingsManager;

/// What a main window works with. The program makes each once and hands them to the window; all outlive it.
struct WindowServices {
    Importer& importer;
    Exporter& exporter;
    DBManager& library;
    MediaCache& cache;
    ItemDispatcher& dispatcher;
    SettingsManager& presets;
    Analytics& usage;
};
