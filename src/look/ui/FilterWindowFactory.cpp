#include "look/ui/FilterWindowFactory.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/export/ExportDialogs.h"
#include "look/ui/VelumineWindow.h"

#include <QPointer>

namespace {

/// What a window works with of its own, and must outlive it.
struct OwnParts {
    Importer importer;
    Exporter exporter{std::make_unique<ExportDialogs>()};
};

} // namespace

std::shared_ptr<FilterWindow> CreateFilterWindow(QWidget* parent, int kind)
{
    // Composed as the program composes its own window, on the process's library, cache and presets.
    auto own = std::make_shared<OwnParts>();
    const WindowServices services{own->importer,
                                  own->exporter,
                                  *DBManager::Instance(),
                                  *MediaCache::Instance(),
                                  *ItemDispatcher::Instance(),
                                  SettingsManager::Instance(),
                                  Analytics::instance()};
    FilterWindow* window =
        kind == kLookPipelineKind ? new VelumineWindow(services, parent) : new FilterWindow(services, parent);

    // A parent that goes first takes the window with it; the pointer then deletes nothing. The own parts go after the
    // window, with the deleter.
    return {window, [own, guard = QPointer<FilterWindow>(window)](FilterWindow*) { delete guard.data(); }};
}
