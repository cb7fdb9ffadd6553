#include "psfilterlib/host/HostGeometry.h"

#include "psfilterlib/host/HostCall.h"

namespace OVPhotoshopUtil {

namespace {

/// Calls `function` with the geometry that counts: the 32-bit one, or the record's own.
template <typename Function>
auto WithGeometry(Function function)
{
    FilterRecord& record = CurrentRecord();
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

void Store(VRect& target, const IntRect& rect)
{
    target = IntRectToVRect(rect);
}

void Store(Rect& target, const IntRect& rect)
{
    target = IntRectToRect(rect);
}

} // namespace

void Enable32BitCoordinates()
{
    if (BigDocumentRecord* geometry = CurrentRecord().bigDocument)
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
    return {rect.top, rect.left, rect.bottom, rect.right};
}

Rect IntRectToRect(const IntRect& rect)
{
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

Vector2<int> GetImageSize()
{
    return WithGeometry([](auto& geometry) { return Coordinates(geometry.imageSize); });
}

Vector2<int> GetWholeSize()
{
    return WithGeometry([](auto& geometry) { return Coordinates(geometry.wholeSize); });
}

Vector2<int> GetFloatCoord()
{
    return WithGeometry([](auto& geometry) { return Coordinates(geometry.floatCoord); });
}

IntRect LayerArea()
{
    return {{0, 0}, GetImageSize()};
}

IntRect DocumentArea()
{
    return {{0, 0}, GetWholeSize()};
}

IntRect GetFilterRect()
{
    return WithGeometry([](auto& geometry) { return Edges(geometry.filterRect); });
}

IntRect Actual_Image_Size()
{
    const FilterRecord& record = CurrentRecord();
    return {{0, 0}, Coordinates(record.isFloating ? record.wholeSize : record.imageSize)};
}

IntRect Actual_Filter_Rect()
{
    const FilterRecord& record = CurrentRecord();
    if (!record.isFloating)
        return RectToIntRect(record.filterRect);
    const Vector2<int> origin = Coordinates(record.floatCoord);
    return {origin, origin + Coordinates(record.imageSize)};
}

IntRect GetInRect()
{
    return WithGeometry([](auto& geometry) { return Edges(geometry.inRect); });
}

IntRect GetOutRect()
{
    return WithGeometry([](auto& geometry) { return Edges(geometry.outRect); });
}

IntRect GetMaskRect()
{
    return WithGeometry([](auto& geometry) { return Edges(geometry.maskRect); });
}

void SetInRect(const IntRect& rect)
{
    WithGeometry([&](auto& geometry) { Store(geometry.inRect, rect); });
}

void SetOutRect(const IntRect& rect)
{
    WithGeometry([&](auto& geometry) { Store(geometry.outRect, rect); });
}

void SetMaskRect(const IntRect& rect)
{
    WithGeometry([&](auto& geometry) { Store(geometry.maskRect, rect); });
}

void SetMaskRectEmpty()
{
    const Vector2<int> corner = RectToIntRect(CurrentRecord().filterRect).UpperLeft();
    SetMaskRect({corner, corner});
}

void ClearImageRequests()
{
    FilterRecord& record = CurrentRecord();
    SetInRect(IntRect::Empty());
    record.inputRate = kHostFixedOne;
    SetOutRect(IntRect::Empty());
    SetMaskRectEmpty();
    record.maskRate = kHostFixedOne;
}

void StillWorking()
{
    ClearImageRequests();
    CurrentRecord().inLoPlane = CurrentRecord().inHiPlane = 0;
    SetInRect({0, 0, 1, 1});
}

HostResult SafeAdvanceState()
{
    return CurrentRecord().advanceState();
}

} // namespace OVPhotoshopUtil
