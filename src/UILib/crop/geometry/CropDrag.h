#pragma once

#include "UILib/crop/geometry/CropFrame.h"
#include "UILib/crop/geometry/DragLimits.h"

/// One drag of a handle, from the press to the release. Every frame is computed from the crop at the press, in single
/// precision.
///
/// The view shows the frame upright and keeps it centred. Pointer positions are in its axes, measured from that centre,
/// in view pixels.
class CropDrag {
public:
    /// In view pixels: no drag makes a side shorter.
    static constexpr float kSmallestSide = 30;

    struct Start {
        CropFrame frame;
        QSize image;
        CropHandle handle = CropHandle::Inside;
        QPointF pointer;
        bool keepsRatio = false;
        double scale = 1; ///< View pixels per image pixel.
        /// The width over height that a kept shape has, as the frame is oriented; 0 keeps the frame's own.
        float ratio = 0;
    };

    explicit CropDrag(const Start& start);

    CropHandle Handle() const { return m_start.handle; }
    const CropFrame& PressedFrame() const { return m_start.frame; }

    /// The frame with the pointer at this position; it lies in the image.
    CropFrame DragTo(QPointF pointer);

private:
    CropFrame Rotated(QPointF pointer);
    CropAndRotationParameters Moved(CropPoint offset) const;
    CropAndRotationParameters Resized(CropPoint q) const;
    CropAndRotationParameters Scaled(CropPoint q) const;
    void ChooseOrientation(QPointF pointer);
    /// The crop that a drag of the handle works from: the one at the press, or that one with width and height
    /// exchanged.
    void TakeHold(const CropAndRotationParameters& crop);
    /// Width over height of the crop the drag works from, while it keeps its shape; 0 while free.
    float KeptRatio() const;
    CropAndRotationParameters Exchanged() const;
    bool FitsExchanged() const;
    /// The pointer's way since the press, in view pixels.
    CropPoint Offset(QPointF pointer) const;
    /// In image pixels.
    float SmallestSide() const;

    Start m_start;
    CropAndRotationParameters m_pressed; ///< The crop at the press.
    float m_pressedRatio = 0;            ///< The shape it keeps, width over height.
    CropCorners m_corners;               ///< Of the crop the drag works from.
    DragLimits m_limits;
    bool m_flipped = false;    ///< Width and height have changed places since the press.
    CropPoint m_exchangeShift; ///< From the corner pressed to that of the crop the drag works from, in its axes.
    CropFrame m_turned;        ///< The frame as the last turn left it.
    float m_turnAngle;         ///< What a turn adds to; the press's angle, or the stop the turn reached.
    QPointF m_turnPointer;     ///< Where the pointer was at that angle.
};
