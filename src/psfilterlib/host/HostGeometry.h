#pragma once

// The document's areas and the filter's pixel requests, in 32 bits where the host offers that.

#include "hostapi/FilterRecord.h"
#include "ovlib/geometry/IntRect.h"

namespace OVPhotoshopUtil {

/// From here on the record's 32-bit geometry counts, where the host offers it.
void Enable32BitCoordinates();

IntRect RectToIntRect(const Rect& rect);
IntRect VRectToIntRect(const VRect& rect);
VRect IntRectToVRect(const IntRect& rect);

/// Keeps the low 16 bits of each edge.
Rect IntRectToRect(const IntRect& rect);
void PS_Set_Rect(Rect* rect, std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right);

VPoint IntVector2ToVPoint(const Vector2<int>& point);
Vector2<int> VPointToIntVector2(const VPoint& point);

Vector2<int> GetImageSize();
Vector2<int> GetWholeSize();
Vector2<int> GetFloatCoord();
IntRect LayerArea();
IntRect DocumentArea();
IntRect GetFilterRect();

/// The image and the filtered area in the document's coordinates, which differ for a floating selection. Both read
/// the record's 16-bit geometry.
IntRect Actual_Image_Size();
IntRect Actual_Filter_Rect();

IntRect GetInRect();
IntRect GetOutRect();
IntRect GetMaskRect();
void SetInRect(const IntRect& rect);
void SetOutRect(const IntRect& rect);
void SetMaskRect(const IntRect& rect);

/// An empty mask request at the corner of the filtered area.
void SetMaskRectEmpty();

/// After this an advance asks the host for nothing.
void ClearImageRequests();

/// Leaves a request for one pixel, so that the host goes on to the filter's continue step.
void StillWorking();

/// Has the host meet the requests in the record.
HostResult SafeAdvanceState();

} // namespace OVPhotoshopUtil
