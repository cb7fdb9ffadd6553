#pragma once

#include "FrameworkLib/params/GeneralFilter.h"

#include <QString>

class QWidget;

#include <functional>
#include <memory>

class Exporter;
class IHostAdapter;
class Importer;
class MainWindowBase;
struct WindowServices;

/// What the application object runs, and how the layers find each other. Called on the GUI thread.
struct Wiring {
    /// Connects the layers and makes the filter facade, before anything else is used. Null when that fails.
    std::function<OwnedGeneralFilter()> connectLayers;

    /// The look's main window, on the services of the run.
    std::function<std::shared_ptr<MainWindowBase>(const WindowServices&, QWidget* parent, Importer&, Exporter&)>
        createMainWindow;

    /// The adapter for a run as the plug-in's server.
    std::function<std::unique_ptr<IHostAdapter>(const QString& serverName, int clientPid, Importer&, Exporter&)>
        createRemoteAdapter;
};

Wiring ProductWiring();
