#pragma once

#include "raw/color/CameraTransform.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <memory>
#include <string>

class LibRaw;
class LibRaw_abstract_datastream;
class RawDecoder;

/// What a raw file's headers say.
struct RawFileInfo {
    std::string make;
    std::string model;
    Vector2<int> rawSize; ///< Photosites, margins included.
    Vector2<int> size;    ///< The visible part; for a rotated sensor, the upright grid that holds its diamond.
    Vector2<int> margins;
    int flip = 0;            ///< LibRaw's code, or degrees.
    int fujiWidth = 0;       ///< Not 0 for a sensor whose rows run at 45 degrees.
    bool fujiLayout = false; ///< Which of the two ways such a sensor's rows are stored.
    float isoSpeed = 0;
    float focalLength = 0;

    /// The text that every per-camera rule is keyed by.
    std::string CameraKey() const { return make + ' ' + model; }
};

/// The unpacked sensor data, and LibRaw's knowledge of its colours.
struct RawSensorData {
    OVImageBuffer samples;                               ///< LibRaw's memory: one component for a mosaic, else four.
    CfaPattern pattern;                                  ///< From the top left of the visible part.
    RawColorKind colourKind = RawColorKind::Unsupported; ///< Of the filters.
    float blackLevel = 0;
    float whiteLevel = 0;
    CameraMatrix cameraMatrix;
    CameraOutputMatrix cameraToRgb;
    CameraValues asShotMultipliers{};

    bool IsFourComponent() const { return samples.pixelStep == 4; }
};

/// The result of LibRaw's own processing.
struct RawProcessedImage {
    OVImageBuffer pixels; ///< LibRaw's memory: linear, four components, as stored.
    bool monochrome = false;
    int flip = 0;            ///< Bit 4 transposes, then bit 2 reverses the rows and bit 1 the columns.
    IccProfileBytes profile; ///< May be null.
};

/// A camera raw file, read through LibRaw. Views of its pixels are valid until the next call that is not const.
class RawFile {
public:
    RawFile();
    ~RawFile();

    /// Reads the headers.
    bool Open(const QString& path);
    const RawFileInfo& Info() const { return m_info; }

    /// Reads the sensor data unless that is done; after Release it opens the file again first. Samples that the file
    /// stores plainly are read in `bandCount` bands at once; 0 leaves all reading to LibRaw. Either gives the same
    /// data.
    bool Unpack(int bandCount = 1);

    /// As Unpack, but samples that the file stores plainly are read on other threads while the caller goes on:
    /// `SensorData` describes them at once, and they hold their values once `FinishUnpack` has returned true.
    bool UnpackInBackground(int bandCount);

    /// Waits for samples that are read in the background, if any. False when they could not be read; the sensor data
    /// is then released.
    bool FinishUnpack();

    /// Whether Unpack would succeed. Samples that the file stores plainly are only found to be all there, not read;
    /// any other sensor data is unpacked as by `Unpack(bandCount)`.
    bool CanUnpack(int bandCount);

    /// Frees the sensor data.
    void Release();

    /// Nothing before Unpack, and for monochrome, floating-point and three-layer data.
    std::optional<RawSensorData> SensorData() const;

    /// The camera's own preview; empty unless it is a JPEG. `statedSize` gets the size that the file gives it.
    QByteArray EmbeddedJpeg(Vector2<int>* statedSize = nullptr) const;

    /// Lets LibRaw develop the unpacked data.
    std::optional<RawProcessedImage> Process(ColorSpaceId space);

private:
    enum class State { Closed, Open, Unpacked };

    bool Advance(int libRawResult, State next);

    bool UnpackSamples(int bandCount, bool inBackground);

    /// Reads plainly stored samples into `m_samples`, or starts reading them; false when LibRaw must read them.
    bool ReadPlainSamples(int bandCount, bool inBackground);

    /// Waits for a read in the background, if one was started, and tells whether it succeeded.
    bool WaitForSamples();

    int m_readsPastEnd = 0;                               ///< By LibRaw's last unpack.
    std::unique_ptr<LibRaw_abstract_datastream> m_stream; ///< Outlives LibRaw's use of it.
    std::unique_ptr<RawDecoder> m_raw;
    std::unique_ptr<std::uint16_t[]> m_samples; ///< Of the whole raw size, when they were read here, not by LibRaw.
    std::future<bool> m_pendingRead;            ///< Of `m_samples`, in the background.
    QString m_path;
    State m_state = State::Closed;
    RawFileInfo m_info;
};
