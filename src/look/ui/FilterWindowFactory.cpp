#include "look/ui/FilterWindowFactory.h"

#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/export/ExportDialogs.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "look/ui/VelumineWindow.h"

#include <QPointer>

namespace {

/// The importer and exporter of a window, which must outlive it.
struct OwnImportAndExport {
    explicit OwnImportAndExport(const WindowServices& services)
        : importer(services.library), exporter(std::make_unique<ExportDialogs>(services.session),
                                               {services.cache, services.library, services.usage})
    {}

    Importer importer;
    Exporter exporter;
};

} // namespace

std::shared_ptr<FilterWindow> CreateFilterWindow(const WindowServices& services, QWidget* parent, int kind)
{
    auto own = std::make_shared<OwnImportAndExport>(services);
    FilterWindow* window = kind == kLookPipelineKind
                               ? new VelumineWindow(own->importer, own->exporter, services, parent)
                               : new FilterWindow(own->importer, own->exporter, services, parent);

    // A parent that goes first takes the window with it; the pointer then deletes nothing. The importer and exporter
    // go after the window, with the deleter.
    return {window, [own, guard = QPointer<FilterWindow>(window)](FilterWindow*) { delete guard.data(); }};
}
