#pragma once

#include <algorithm>

/// Restores a colour's hue after its channels went through a curve: the channel that lay between the other two in the
/// reference is put between them in the same proportion. A grey reference changes nothing. Of two equal channels the
/// later one counts as the middle.
inline void SetMidChannelFromReference(float& c0, float& c1, float& c2, float r0, float r1, float r2)
{
    const float high = std::max({r0, r1, r2});
    const float low = std::min({r0, r1, r2});
    if (!(high > low))
        return;

    const float atHigh = r0 == high ? c0 : r1 == high ? c1 : c2;
    const float atLow = r0 == low ? c0 : r1 == low ? c1 : c2;
    const auto between = [&](float middle) { return atLow + (middle - low) / (high - low) * (atHigh - atLow); };
    if (r0 != high && r0 != low)
        c0 = between(r0);
    else if (r1 == r0 || (r1 != high && r1 != low))
        c1 = between(r1);
    else
        c2 = between(r2);
}
