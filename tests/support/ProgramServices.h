#pragma once

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/library/LibraryServices.h"
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "FrameworkLib/usage/Analytics.h"

// The program's own services, which a test takes from their accessors as the composition root does.

inline DBManager& ProgramLibrary()
{
    return *DBManager::Instance();
}

inline LibraryServices ProgramLibraryServices()
{
    return {*DBManager::Instance(), *ItemDispatcher::Instance(), OVThreadPool::Instance()};
}

inline ExportServices ProgramExportServices()
{
    return {*MediaCache::Instance(), *DBManager::Instance(), Analytics::instance()};
}
