#pragma once

#include "raw/develop/CameraDevelopSettings.h"
#include "raw/develop/EmbeddedPreview.h"
#include "raw/develop/OutputGeometry.h"
#include "raw/develop/RawColorSettings.h"
#include "raw/develop/RawDevelopRequest.h"
#include "raw/develop/RawLibraryFacts.h"

/// One develop of an unpacked file's sensor data into upright RGB. The file must outlive it. Failures are
/// thrown, as RawDeveloper describes.
class SensorDevelop {
public:
    /// Settles levels, white balance, geometry and lens for a picture of one pixel to `binFactor` photosites.
    SensorDevelop(const RawFile& file, const RawGeometry& geometry, const RawLibraryFacts& facts,
                  const RawDevelopRequest& request, int binFactor);

    /// At full size, in tiles on the render threads.
    OVImageBuffer Tiled();

    /// At full size, on the calling thread.
    OVImageBuffer InPlace() const;

    /// Reduced by the bin factor, without demosaicing or sharpening, in the request's depth.
    OVImageBuffer BinnedDown() const;

    /// Of what the develop keeps, in binned pixels, as the sensor lies.
    Vector2<int> KeptSize() const { return Turned(m_camera.outputRect.Size(), m_geometry.orientation); }

private:
    CameraDevelopSettings CameraSettings() const;
    RawColorSettings ColourSettings(const RawLibraryFacts& facts) const;
    bool IsRotatedSensor() const { return m_info.fujiWidth != 0; }

    /// The part of the grid that the picture is taken from, in binned pixels.
    IntRect KeptRect() const;

    /// The part of the grid that a full-size develop reads.
    IntRect Bounds() const;

    /// Whether the picture must be resampled between the grid and the output.
    bool NeedsReshaping() const { return IsRotatedSensor() || m_geometry.heightDoubled; }

    /// Cuts, reshapes and turns a developed grid.
    OVImageBuffer Upright(const OVImageBuffer& grid) const;

    const RawFileInfo& m_info;
    RawGeometry m_geometry;
    RawDevelopRequest m_request;
    int m_binFactor;
    RawSensorData m_data;
    CameraMatrix m_cameraMatrix;
    std::optional<EmbeddedPreview> m_preview;
    CameraDevelopSettings m_camera;
    RawColorSettings m_settings;
};
