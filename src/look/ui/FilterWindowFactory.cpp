#include "look/ui/FilterWindowFactory.h"

#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/export/ExportDialogs.h"
#include "look/ui/VelumineWindow.h"

#include <QPointer>

namespace {

/// What a window works with, and must outlive it.
struct WindowServices {
    Importer importer;
    Exporter exporter{std::make_unique<ExportDialogs>()};
};

} // namespace

std::shared_ptr<FilterWindow> CreateFilterWindow(QWidget* parent, int kind)
{
    auto services = std::make_shared<WindowServices>();
    FilterWindow* window = kind == kLookPipelineKind
                               ? new VelumineWindow(services->importer, services->exporter, parent)
                               : new FilterWindow(services->importer, services->exporter, parent);

    // A parent that goes first takes the window with it; the pointer then deletes nothing. The services go after the
    // window, with the deleter.
    return {window, [services, guard = QPointer<FilterWindow>(window)](FilterWindow*) { delete guard.data(); }};
}
