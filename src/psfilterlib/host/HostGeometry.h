#pragma once

// The document's areas and the filter's pixel requests, in the record of the host call that each is handed, in 32
// bits where the host offers that.

#include "hostapi/FilterRecord.h"
#include "ovlib/geometry/IntRect.h"

class HostCall;

namespace OVPhotoshopUtil {

/// From here on the record's 32-bit geometry counts, where the host offers it.
void Enable32BitCoordinates(const HostCall& call);

IntRect RectToIntRect(const Rect& rect);
IntRect VRectToIntRect(const VRect& rect);
VRect IntRectToVRect(const IntRect& rect);

/// Keeps the low 16 bits of each edge.
Rect IntRectToRect(const IntRect& rect);
void PS_Set_Rect(Rect* rect, std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right);

VPoint IntVector2ToVPoint(const Vector2<int>& point);
Vector2<int> VPointToIntVector2(const VPoint& point);

Vector2<int> GetImageSize(const HostCall& call);
Vector2<int> GetWholeSize(const HostCall& call);
Vector2<int> GetFloatCoord(const HostCall& call);
IntRect LayerArea(const HostCall& call);
IntRect DocumentArea(const HostCall& call);
IntRect GetFilterRect(const HostCall& call);

/// The image and the filtered area in the document's coordinates, which differ for a floating selection. Both read
/// the record's 16-bit geometry.
IntRect Actual_Image_Size(const HostCall& call);
IntRect Actual_Filter_Rect(const HostCall& call);

IntRect GetInRect(const HostCall& call);
IntRect GetOutRect(const HostCall& call);
IntRect GetMaskRect(const HostCall& call);
void SetInRect(const HostCall& call, const IntRect& rect);
void SetOutRect(const HostCall& call, const IntRect& rect);
void SetMaskRect(const HostCall& call, const IntRect& rect);

/// An empty mask request at the corner of the filtered area.
void SetMaskRectEmpty(const HostCall& call);

/// After this an advance asks the host for nothing.
void ClearImageRequests(const HostCall& call);

/// Leaves a request for one pixel, so that the host goes on to the filter's continue step.
void StillWorking(const HostCall& call);

/// Has the host meet the requests in the record.
HostResult SafeAdvanceState(const HostCall& call);

} // namespace OVPhotoshopUtil
