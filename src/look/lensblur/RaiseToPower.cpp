/*
 * Raises a plane's samples to a power in place, a vector run at a time, through a loop built per
 * instruction set and chosen at run time.
 */
#include "look/lensblur/RaiseToPower.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/lensblur/RaiseToPower.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void RaisePlane(FloatPlane& plane, float exponent)
{
    // Each run is stored where it was loaded, so no second plane is needed.
    for (const Run run : Runs(plane.rect))
        StoreChannel(Pow(LoadChannel(plane, run), exponent), plane, run);
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(RaisePlane);

void RaiseToPower(FloatPlane& plane, float exponent)
{
    HWY_DYNAMIC_DISPATCH(RaisePlane)(plane, exponent);
}

#endif
