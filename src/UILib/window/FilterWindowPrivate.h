#pragma once

// What the parts of the main window share, for their source files alone.

#include "UILib/window/FilterWindow.h"
#include "UILib/window/KeyCommands.h"
#include "UILib/window/WindowFrame.h"
#include "UILib/window/WindowMenus.h"
#include "UILib/window/WindowServices.h"
#include "UILib/window/editing/ParameterEditor.h"

#include <QElapsedTimer>

#include <optional>

struct FilterWindow::Private {
    Private(Importer& importer, Exporter& exporter, const WindowServices& services)
        : services(services), importer(importer), exporter(exporter)
    {
        age.start();
    }

    /// Whether the run is the standalone program's, where OK exports and the window stays.
    static bool IsStandalone();
    /// An open tool holds the images' crops, and writes them back only when it closes.
    static void ApplyOpenTool();

    const WindowServices services;
    Importer& importer;
    Exporter& exporter;

    std::optional<WindowFrame> frame;
    std::optional<ParameterEditor> editor;
    std::optional<WindowMenus> menus;
    KeyCommands keys;

    QElapsedTimer age;
    bool accepted = false;
    bool busy = false; ///< While set, the window neither exports nor closes.
    bool toldOfMemory = false;
    bool toldOfEnd = false; ///< While the bar says that the current image's file ends early.
    bool dropping = false;  ///< While the files of a drop are imported one by one.
    MediaList imported;     ///< What an import has added so far, for the scene to show once it is over.
};
