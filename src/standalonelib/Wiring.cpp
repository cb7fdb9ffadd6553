#include "standalonelib/Wiring.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/render/FilterRender.h"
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
    Q_CLEANUP_RESOURCE(files);
    Q_CLEANUP_RESOURCE(images);
}

namespace {

std::vector<MediaParams> LibraryImageParams()
{
    std::vector<MediaParams> sets;
    for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::Image))
        sets.push_back(item->GetRenderParams());
    return sets;
}

OwnedGeneralFilter ConnectLayers()
{
    SetFilterFactory(CreateFilter);
    SetResourceBundle(InitResources, CleanupResources);
    auto facade = MakeGeneralFilter();
    if (facade)
        facade->SetImageParamsSource(LibraryImageParams);
    SetRenderPipelineFactory(CreateLookPipeline);
    SetTextureSource([](const QString& path, QSize size, const MediaParams& params, int threads) {
        return MediaCache::Instance()->GetImageNow(path, size, params, threads);
    });

    ConnectLibraryToFiles();
    MediaItem::SetStatusPixmapLoader(LoadHiDpiPixmap);
    SetRawPipelineEnabled(true);
    RegisterRawReader(RawFactsFromLibrary);
    RegisterImageIO2(FileType::HostImage, [](const QString&) { return std::make_shared<PhotoshopImageIO2>(); });

    ItemDispatcher::Instance(); // Made here, or it would belong to whichever worker came first.
    MediaCache::Instance()->SetPresetLoader([](const QString& key, MediaParams& set) {
        return SettingsManager::Instance().LoadSettingParameters(key, set);
    });
    return facade;
}

std::unique_ptr<IHostAdapter> CreateRemoteAdapter(const QString& serverName, int clientPid, Importer& importer,
                                                  Exporter& exporter)
{
    return std::make_unique<RemoteHostAdapter>(serverName, clientPid, HostDescriptionForProcess(clientPid), importer,
                                               exporter, *DBManager::Instance(), *MediaCache::Instance());
}

} // namespace

Wiring ProductWiring()
{
    Wiring wiring;
    wiring.connectLayers = ConnectLayers;
    wiring.createMainWindow = [](const WindowServices& services, QWidget* parent, Importer& importer,
                                 Exporter& exporter) {
        return std::make_shared<VelumineWindow>(importer, exporter, services, parent);
    };
    wiring.createRemoteAdapter = CreateRemoteAdapter;
    return wiring;
}
