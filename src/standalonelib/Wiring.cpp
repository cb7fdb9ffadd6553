/*
 * Composition root of the program: `ProductWiring` hands out three functions for the application
 * object to call. `connectLayers` comes first, since it makes the services and registers the
 * filter, the pipeline, the texture source and the readers. The window and the remote adapter are
 * then built from those services. `Services` holds references, and callbacks registered here
 * capture the objects behind them, so those objects have to last as long as the callbacks can be
 * called.
 */
#include "standalonelib/Wiring.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "look/filter/VelumineFilter.h"
#include "look/overlay/TextureSource.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "look/ui/VelumineWindow.h"
#include "raw/develop/RawReader.h"
#include "standalonelib/HostDetection.h"
#include "standalonelib/remote/PhotoshopImageIO2.h"
#include "standalonelib/remote/RemoteHostAdapter.h"

// Outside any namespace, as the registration functions of the resources are.
static void InitResources()
{
    Q_INIT_RESOURCE(images);
    Q_INIT_RESOURCE(files);
}

static void CleanupResources()
{
    // Unregisters in the reverse order of `InitResources`; a resource added there needs its line
    // here too.
    Q_CLEANUP_RESOURCE(files);
    Q_CLEANUP_RESOURCE(images);
}

namespace {

// Gives one set for each image in the library, in the order of `GetItems`; empty when there is
// none.
std::vector<MediaParams> ImageParamsOf(const DBManager& library)
{
    std::vector<MediaParams> sets;
    for (const MediaItemPtr& item : library.GetItems(ItemType::Image))
        sets.push_back(item->GetRenderParams());
    return sets;
}

/// Each is made here, on the GUI thread: a task binds itself to the thread that makes it, which would otherwise be
/// whichever worker came first.
Services MakeServices()
{
    // Static, because `Services` keeps only a reference to it, which has to stay valid after this
    // function returns.
    static WindowSessionLink session;
    OVThreadPool& tasks = OVThreadPool::Instance();
    ItemDispatcher& notices = *ItemDispatcher::Instance();
    DBManager& library = *DBManager::Instance();
    return {tasks, notices, library, *MediaCache::Instance(), Analytics::instance(), session};
}

ConnectedLayers ConnectLayers()
{
    SetFilterFactory(CreateFilter);
    SetResourceBundle(InitResources, CleanupResources);
    // Braces evaluate from left to right, so the filter is made before the services.
    ConnectedLayers layers{MakeGeneralFilter(), MakeServices()};
    const Services& services = layers.services;
    if (layers.facade) {
        // Binds to the library itself and not to the local `services`, which ends with this
        // function. The texture source below does the same with the cache.
        layers.facade->SetImageParamsSource([&library = services.library] { return ImageParamsOf(library); });
        layers.facade->SetEditingSession(&services.session);
    }
    SetRenderPipelineFactory(CreateLookPipeline);
    SetTextureSource([&cache = services.cache](const QString& path, QSize size, const MediaParams& params,
                                               int threads) { return cache.GetImageNow(path, size, params, threads); });

    ConnectLibraryToFiles(services.library);
    MediaItem::SetStatusPixmapLoader(LoadHiDpiPixmap);
    SetRawPipelineEnabled(true);
    RegisterRawReader(RawFactsFromLibrary(services.library));
    // The path is ignored: the pixels come from the host over the link. Each call makes a new
    // reader.
    RegisterImageIO2(FileType::HostImage, [](const QString&) { return std::make_shared<PhotoshopImageIO2>(); });

    // The manager is made by the first preset that a worker reads, or with the window.
    services.cache.SetPresetLoader([](const QString& key, MediaParams& set) {
        return SettingsManager::Instance().LoadSettingParameters(key, set);
    });
    return layers;
}

std::unique_ptr<IHostAdapter> CreateRemoteAdapter(const Services& services, const QString& serverName, int clientPid,
                                                  Importer& importer, Exporter& exporter)
{
    return std::make_unique<RemoteHostAdapter>(serverName, clientPid, HostDescriptionForProcess(clientPid), importer,
                                               exporter, services.library, services.cache);
}

} // namespace

Wiring ProductWiring()
{
    Wiring wiring;
    wiring.connectLayers = ConnectLayers;
    wiring.createMainWindow = [](const Services& services, QWidget* parent, Importer& importer, Exporter& exporter) {
        return std::make_shared<VelumineWindow>(importer, exporter, WindowServicesOf(services), parent);
    };
    wiring.createRemoteAdapter = CreateRemoteAdapter;
    return wiring;
}

WindowServices WindowServicesOf(const Services& services)
{
    // Each window made through `ProductWiring` gives the preset manager the session again; it is
    // the same object each time.
    SettingsManager& presets = SettingsManager::Instance();
    presets.SetSession(&services.session);
    return {services.session, services.library, services.cache, services.notices,
            services.tasks,   services.usage,   presets};
}
