#pragma once

#include <array>
#include <vector>

/// Channels are numbered 0 for the combined RGB curve, then red, green and blue.
inline constexpr int kToneCurveChannels = 4;
inline constexpr int kMasterCurve = 0;
/// Stands for every channel where an operation takes one.
inline constexpr int kAllCurves = -1;

/// The most control points that a channel's text holds.
inline constexpr int kMaxCurvePoints = 25;

struct CurvePoint {
    float x = 0;
    float y = 0;

    bool operator==(const CurvePoint&) const = default;
};

/// (0, 0) and (1, 1).
std::vector<CurvePoint> IdentityCurvePoints();

/// What bends a channel's fitted curve further. Each value is -1..1; 0 leaves the curve alone.
struct CurveAdjustments {
    float midtones = 0;
    float contrast = 0;
    float shadows = 0;
    float highlights = 0;

    bool operator==(const CurveAdjustments&) const = default;
};

/// The plain values of a tone curve, as they travel to and from text. Every channel starts as the identity.
struct ToneCurveData {
    struct Channel {
        std::vector<CurvePoint> points = IdentityCurvePoints();
        CurveAdjustments adjustments;

        bool operator==(const Channel&) const = default;
    };

    std::array<Channel, kToneCurveChannels> channels;

    /// Leaves each channel with 2 to `kMaxCurvePoints` points, all inside the unit square.
    void Sanitize();

    bool operator==(const ToneCurveData&) const = default;
};
