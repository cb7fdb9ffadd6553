#pragma once

#include "installer/InstallPlan.h"

#include <functional>

struct InstallFailure {
    QString path;
    QString reason;
};

/// Carries out a plan: first what every host shares, then host by host. Each item is copied to a temporary name beside
/// its place and swapped in in one step, so that it is either the earlier one or the new one, whatever happens. Links
/// inside what is copied, replaced or removed are never followed. `onItem` hears of each item before it is copied, and
/// `onFailure` of each failure as it happens.
///
/// Returns what failed, none when all is in place. An item that cannot be installed keeps its earlier copy, and the
/// others go on; but no host follows one after which something has failed, and a host keeps the older copies of its
/// plug-ins unless all of its own are in place.
std::vector<InstallFailure> CarryOutPlan(const InstallPlan& plan,
                                         const std::function<void(const InstallPlan::Item&)>& onItem,
                                         const std::function<void(const InstallFailure&)>& onFailure = {});
