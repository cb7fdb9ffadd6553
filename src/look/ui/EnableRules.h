#pragma once

#include "FrameworkLib/params/MediaParams.h"

#include <span>
#include <vector>

/// Says when some controls of the look window can be used, or are there at all.
struct EnableRule {
    enum class Effect { Enable, Show };

    std::vector<FourCC> triggers; ///< The parameters that `holds` reads.
    Effect effect;
    std::vector<FourCC> controls;
    bool (*holds)(const MediaParams&);
};

std::span<const EnableRule> LookEnableRules();

bool IsBlackAndWhite(const MediaParams& set);

/// False while the preferences switch grain off for every look.
bool IsGrainEnabled();
