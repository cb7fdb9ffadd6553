/*
 * Reads and writes the areas in the filter record, converts between the host's rectangles and
 * IntRect, and advances the host. The record has room for two sets of geometry, and WithGeometry
 * picks one afresh at each access. Enable32BitCoordinates therefore belongs before the first
 * request: it copies nothing, and rectangles stored earlier stay behind in the 16-bit set.
 * Requests are state in the record, and remain there until they are overwritten or
 * ClearImageRequests empties them.
 */
#include "psfilterlib/host/HostGeometry.h"

#include "psfilterlib/host/HostCall.h"

namespace OVPhotoshopUtil {

namespace {

/// Calls `function` with the geometry that counts: the 32-bit one, or the record's own.
template <typename Function>
auto WithGeometry(const HostCall& call, Function function)
{
    // `function` is compiled for both record types, so the fields it uses need the same names in
    // both, and it must return the same type for each. Edges and Coordinates see to the latter.
    FilterRecord& record = call.record;
    if (record.bigDocument && record.bigDocument->plugInUses32BitCoordinates)
        return function(*record.bigDocument);
    return function(record);
}

IntRect Edges(const auto& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

Vector2<int> Coordinates(const auto& point)
{
    return {point.h, point.v};
}

// The type of the field picks the overload, so the setters need not know which geometry is in use;
// the 16-bit one narrows the edges.
void Store(VRect& target, const IntRect& rect)
{
    target = IntRectToVRect(rect);
}

void Store(Rect& target, const IntRect& rect)
{
    target = IntRectToRect(rect);
}

} // namespace

void Enable32BitCoordinates(const HostCall& call)
{
    if (BigDocumentRecord* geometry = call.record.bigDocument)
        geometry->plugInUses32BitCoordinates = true;
}

IntRect RectToIntRect(const Rect& rect)
{
    return Edges(rect);
}

IntRect VRectToIntRect(const VRect& rect)
{
    return Edges(rect);
}

VRect IntRectToVRect(const IntRect& rect)
{
    // The host lists top before left, IntRect left before top: left 10, top 20, right 30, bottom
    // 40 is stored as {20, 10, 40, 30}.
    return {rect.top, rect.left, rect.bottom, rect.right};
}

Rect IntRectToRect(const IntRect& rect)
{
    // An edge of 40000 does not fit and becomes -25536.
    return {std::int16_t(rect.top), std::int16_t(rect.left), std::int16_t(rect.bottom), std::int16_t(rect.right)};
}

void PS_Set_Rect(Rect* rect, std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right)
{
    *rect = {top, left, bottom, right};
}

VPoint IntVector2ToVPoint(const Vector2<int>& point)
{
    return {point.y, point.x};
}

Vector2<int> VPointToIntVector2(const VPoint& point)
{
    return Coordinates(point);
}

Vector2<int> GetImageSize(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Coordinates(geometry.imageSize); });
}

Vector2<int> GetWholeSize(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Coordinates(geometry.wholeSize); });
}

Vector2<int> GetFloatCoord(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Coordinates(geometry.floatCoord); });
}

IntRect LayerArea(const HostCall& call)
{
    return {{0, 0}, GetImageSize(call)};
}

IntRect DocumentArea(const HostCall& call)
{
    return {{0, 0}, GetWholeSize(call)};
}

IntRect GetFilterRect(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Edges(geometry.filterRect); });
}

IntRect Actual_Image_Size(const HostCall& call)
{
    const FilterRecord& record = call.record;
    // For a floating selection `imageSize` is the size of the floating part, so the document's
    // size has to come from `wholeSize`.
    return {{0, 0}, Coordinates(record.isFloating ? record.wholeSize : record.imageSize)};
}

IntRect Actual_Filter_Rect(const HostCall& call)
{
    const FilterRecord& record = call.record;
    if (!record.isFloating)
        return RectToIntRect(record.filterRect);
    // A part of 200 by 80 floating at h 100, v 50 covers left 100, top 50, right 300, bottom 130.
    const Vector2<int> origin = Coordinates(record.floatCoord);
    return {origin, origin + Coordinates(record.imageSize)};
}

IntRect GetInRect(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Edges(geometry.inRect); });
}

IntRect GetOutRect(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Edges(geometry.outRect); });
}

IntRect GetMaskRect(const HostCall& call)
{
    return WithGeometry(call, [](auto& geometry) { return Edges(geometry.maskRect); });
}

void SetInRect(const HostCall& call, const IntRect& rect)
{
    WithGeometry(call, [&](auto& geometry) { Store(geometry.inRect, rect); });
}

void SetOutRect(const HostCall& call, const IntRect& rect)
{
    WithGeometry(call, [&](auto& geometry) { Store(geometry.outRect, rect); });
}

void SetMaskRect(const HostCall& call, const IntRect& rect)
{
    WithGeometry(call, [&](auto& geometry) { Store(geometry.maskRect, rect); });
}

void SetMaskRectEmpty(const HostCall& call)
{
    const Vector2<int> corner = RectToIntRect(call.record.filterRect).UpperLeft();
    SetMaskRect(call, {corner, corner});
}

void ClearImageRequests(const HostCall& call)
{
    // The rates go back to one so that a reduced read does not carry over into the next request.
    // The plane ranges stay as they were, so each new request must set its own.
    FilterRecord& record = call.record;
    SetInRect(call, IntRect::Empty());
    record.inputRate = kHostFixedOne;
    SetOutRect(call, IntRect::Empty());
    SetMaskRectEmpty(call);
    record.maskRate = kHostFixedOne;
}

void StillWorking(const HostCall& call)
{
    // Clearing comes first, as it would otherwise wipe out the one-pixel request made below.
    ClearImageRequests(call);
    call.record.inLoPlane = call.record.inHiPlane = 0;
    SetInRect(call, {0, 0, 1, 1});
}

HostResult SafeAdvanceState(const HostCall& call)
{
    return call.record.advanceState();
}

} // namespace OVPhotoshopUtil
