#pragma once

#include "raw/develop/RawDevelopRequest.h"
#include "raw/develop/RawGeometry.h"
#include "raw/develop/RawLibraryFacts.h"

/// Turns one camera raw file into upright RGB images, and remembers its size and shape from one read to the next. One
/// thread at a time may use it.
///
/// The develops take the file that Open opened, and unpack it. They throw RenderAbortException when cancelled,
/// std::bad_alloc without memory, and RenderException for a file that they cannot develop.
class RawDeveloper {
public:
    /// `lookup` may be empty.
    explicit RawDeveloper(QString path, RawLibraryLookup lookup = {});

    /// Opens the file. The library's size of it, or without one the requested size, says whether it is a portrait.
    bool Open(RawFile& file, Vector2<int> requestedSize = {-1, -1});

    /// The size of a full develop, after the few pixels that some cameras' rules crop; `upright` false gives it as the
    /// sensor lies, before the turn. Nothing for a file whose sensor data cannot be read.
    std::optional<Vector2<int>> ReadPixelSize(bool upright = true);

    /// The camera's own 8-bit preview, at about the requested size; nothing when there is no usable one.
    std::optional<OVImageBuffer> DevelopEmbeddedPreview(const RawFile& file, Vector2<int> requestedSize,
                                                        const AbortTester& abort);

    /// The picture at full size; the shrink only chooses the method, unless it is so large that the picture is binned.
    OVImageBuffer Develop(RawFile& file, const RawDevelopRequest& request);

    /// The picture reduced by the shrink, without demosaicing. Small sensors are developed in full instead.
    OVImageBuffer DevelopBinned(RawFile& file, const RawDevelopRequest& request);

    /// LibRaw's own rendering, subsampled by the shrink.
    OVImageBuffer DevelopWithLibRaw(RawFile& file, const RawDevelopRequest& request);

    /// Whether the camera's name suggests an X-Trans sensor, whose larger pattern needs larger bins.
    static bool IsXTransCamera(const RawFileInfo& info);

private:
    std::optional<RawLibraryFacts> LibraryFacts() const;

    /// Works out the file's geometry and remembers it.
    const RawGeometry& ResolveGeometry(const RawFile& file);

    QString m_path;
    RawLibraryLookup m_lookup;
    PortraitHint m_portraitHint = PortraitHint::Undecided;
    std::optional<RawGeometry> m_geometry;
    std::optional<Vector2<int>> m_keptSize; ///< Of a full develop, as the sensor lies.
};
