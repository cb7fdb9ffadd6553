#pragma once

#include "FrameworkLib/presets/SettingsManager.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/window/WindowServices.h"
#include "support/ProgramServices.h"

/// The link to the main window's session that the program's preset manager knows, as the composition root's.
inline WindowSessionLink& ProgramSessionLink()
{
    static WindowSessionLink link;
    SettingsManager::Instance().SetSession(&link);
    return link;
}

/// What the composition root hands a main window.
inline WindowServices ProgramWindowServices()
{
    return {ProgramSessionLink(),     *DBManager::Instance(), *MediaCache::Instance(),    *ItemDispatcher::Instance(),
            OVThreadPool::Instance(), Analytics::instance(),  SettingsManager::Instance()};
}
