#pragma once

#include "installer/InstallPlan.h"

#include <functional>

struct InstallFailure {
    QString path;
    QString reason;
};

/// Carries out a plan, all or nothing: every item is first copied to a temporary name beside its place, and only then
/// are they swapped in. Links inside what is copied, replaced or removed are never followed. `onItem` hears of each
/// item before it is copied, while an earlier one may still be in its place.
///
/// Returns what failed, none when all is in place. An item that cannot be copied does not stop the copies of the
/// others, so that each such item is named; but then nothing is swapped in, and all stays as it was.
std::vector<InstallFailure> CarryOutPlan(const InstallPlan& plan,
                                         const std::function<void(const InstallPlan::Item&)>& onItem);
