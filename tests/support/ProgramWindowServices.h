#pragma once

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/window/WindowServices.h"

/// What the composition root hands a main window, taken from the accessors as the root takes them.
inline WindowServices ProgramWindowServices()
{
    return {*DBManager::Instance(), *MediaCache::Instance(), *ItemDispatcher::Instance(), Analytics::instance(),
            SettingsManager::Instance()};
}
