#pragma once

#include "FrameworkLib/params/GeneralFilter.h"
#include "UILib/window/WindowServices.h"

#include <QString>

class QWidget;

#include <functional>
#include <memory>

class Exporter;
class IHostAdapter;
class Importer;
class MainWindowBase;

/// The services of a run. The composition root makes each one once, on the GUI thread and after the application object,
/// and hands each to whatever uses it; nothing else asks for them.
struct Services {
    /// Runs the named background tasks: the cache's workers, the scans, the dispatcher, the sidecar writer.
    OVThreadPool& tasks;
    /// Tells the views and the sidecar writer of the library's changes, after a quiet spell.
    ItemDispatcher& notices;
    /// The media items of the run.
    DBManager& library;
    /// Decodes and renders for every view and for the exporter.
    MediaCache& cache;
    /// The usage reports; it opens at its first use.
    Analytics& usage;
    /// The main window's session, while there is a window.
    WindowSessionLink& session;
};

/// What connecting the layers gives the application object.
struct ConnectedLayers {
    /// Null when the filter cannot be made.
    OwnedGeneralFilter facade;
    Services services;
};

/// What the application object runs, and how the layers find each other: the composition root. Called on the GUI
/// thread.
struct Wiring {
    /// Makes the services and connects the layers, before anything else is used.
    std::function<ConnectedLayers()> connectLayers;

    /// The look's main window.
    std::function<std::shared_ptr<MainWindowBase>(const Services&, QWidget* parent, Importer&, Exporter&)>
        createMainWindow;

    /// The adapter for a run as the plug-in's server.
    std::function<std::unique_ptr<IHostAdapter>(const Services&, const QString& serverName, int clientPid, Importer&,
                                                Exporter&)>
        createRemoteAdapter;
};

Wiring ProductWiring();

/// What a main window of the run is handed. The preset manager is made with the first window.
WindowServices WindowServicesOf(const Services& services);
