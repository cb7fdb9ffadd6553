#pragma once

#include "UILib/crop/geometry/CropFrame.h"
#include "UILib/crop/geometry/CropHandle.h"

/// One drag of a handle, from the press to the release. Every frame is computed from the one at the press.
///
/// The view shows the frame upright and keeps it centred. Pointer positions are in its axes, measured from that centre,
/// in image pixels.
class CropDrag {
public:
    /// In view pixels: no drag makes a side shorter.
    static constexpr double kSmallestSide = 30;

    struct Start {
        CropFrame frame;
        QSize image;
        CropHandle handle = CropHandle::Inside;
        QPointF pointer;
        bool keepsRatio = false;
        double scale = 1; ///< View pixels per image pixel.
    };

    explicit CropDrag(const Start& start) : m_start(start) {}

    CropHandle Handle() const { return m_start.handle; }

    /// The frame with the pointer at this position; it lies in the image.
    CropFrame DragTo(QPointF pointer);

private:
    CropFrame Rotated(QPointF pointer);
    CropFrame Resized(QPointF growth) const;
    CropFrame Scaled(QPointF growth) const;
    void ChooseOrientation(QPointF pointer);
    /// The pointer's way since the press, in single precision.
    QPointF Offset(QPointF pointer) const;
    QPointF GrowthAt(QPointF pointer) const;
    CropFrame Oriented(bool flipped) const;
    QPointF Anchor() const { return m_start.frame.PointAt(-SidesOf(m_start.handle)); }
    /// In image pixels.
    float SmallestSide() const;
    /// Above 1 for a frame that is smaller than the least size, which a drag makes it grow to.
    double SmallestScale(const CropFrame& frame) const;

    Start m_start;
    bool m_flipped = false; ///< Width and height have changed places since the press.
};
