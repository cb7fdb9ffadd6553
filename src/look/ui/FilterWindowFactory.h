#pragma once

#include "UILib/window/FilterWindow.h"

#include <memory>

/// For the look's kind (`kLookPipelineKind`, which its filter and pipeline share) a look window, else a plain filter
/// window; either with `parent` as its parent and the run's `services`. The window has an importer and an exporter of
/// its own, which live as long as it is held. It is not initialised.
///
/// The shell builds its window itself, with the importer and exporter of the application.
std::shared_ptr<FilterWindow> CreateFilterWindow(const WindowServices& services, QWidget* parent, int kind);
