#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "ovlib/image/OVImageBuffer.h"

#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using LookValues = std::vector<std::pair<FourCC, QVariant>>;

LookValues operator+(LookValues a, const LookValues& b);

/// The looks that the table names.
namespace Looks {
LookValues Full();             ///< Colour film with a four-point curve, contrast, saturation, toning, vignette, grain.
LookValues BlackAndWhite();    ///< The same in black and white.
LookValues WithFocus();        ///< The full look with clarity, sharpening and halation.
LookValues LensBlur();         ///< The default region at amount 30.
std::vector<LookValues> Ten(); ///< Ten different presets around the full look.
} // namespace Looks

/// An 8-bit sRGB picture with the broad shapes, edges and fine texture of a photograph; the same for every run.
std::shared_ptr<OVImageBuffer> MakePicture(int width, int height);

/// `picture` as a JPEG of quality 92 from this program's own encoder, which restarts its coder at every row of blocks.
[[nodiscard]] bool WriteJpeg(const OVImageBuffer& picture, const QString& path);

/// `picture` as a JPEG of quality 92 from libjpeg-turbo's `cjpeg`, without restart markers, as most cameras and
/// programs write them.
[[nodiscard]] bool WriteCjpegJpeg(const OVImageBuffer& picture, const QString& path);

/// The kinds of DNG that the table develops.
enum class DngKind {
    Simple, ///< 16-bit samples in strips of 16 rows, no black level, white at 65535, an as-shot neutral of 1 1 1.
    Camera, ///< One strip of 14-bit values in 16-bit samples above a black level of 512, and a neutral unlike 1.
};

/// A Bayer DNG of the same kind of scene.
[[nodiscard]] bool WriteDng(int width, int height, const QString& path, DngKind kind = DngKind::Camera);

/// `count` different photographs of `width` x `height` in `folder`, named photo000.jpg and on: the system's
/// backgrounds scaled, shifted and mirrored, at quality 92; false when there are none or the tools fail.
[[nodiscard]] bool MakePhotographs(const QString& folder, int count, int width, int height);

/// Turns the photographs of `folder` that MakePhotographs made into a mixed folder, as a camera's card or a download
/// folder may be: every second one restarts its coder at every row of blocks (`jpegtran -restart 1`), two of every four
/// carry an Exif thumbnail of 160 pixels and the others none; then adds `dngCount` DNGs, copies of the two kinds of
/// `dngs` in turn.
[[nodiscard]] bool MixPhotographs(const QString& folder, const std::array<QString, 2>& dngs, int dngCount);

/// A preset file of the look, named `name`, in `folder`.
[[nodiscard]] bool WritePreset(const LookValues& values, const QString& folder, const QString& name);

/// The parameters of the look, as a render takes them.
MediaParams ToParams(const LookValues& values);
