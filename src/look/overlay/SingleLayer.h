#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <QStringList>

/// How a texture is combined with the picture. The numbers are stored; a stored text may hold any other.
enum class BlendMode : int {
    Opacity = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    Lighten = 4,
    SoftLight = 5,
    InvertedScreen = 6, ///< These three take the negative of the texture.
    InvertedMultiply = 7,
    InvertedOpacity = 8,
    HardLight = 9,
};

/// Whether an upright texture is turned to lie on a wide picture, and the reverse. Unknown numbers mean that it is.
enum class AutoRotateMode : int { Automatic = 0, Never = 1 };

/// One overlay: a border, dust and scratches, or a light effect. A parameter set stores it as one text.
struct SingleLayer {
    BlendMode blendMode = BlendMode::Opacity;
    AutoRotateMode autoRotateMode = AutoRotateMode::Automatic;
    float opacity = 1; ///< 0..1
    float zoom = 1;    ///< About the middle of the picture; at 1 the texture covers it exactly.
    bool enabled = true;
    bool flipHorizontal = false; ///< As seen on the picture, whether the texture is turned or not.
    bool flipVertical = false;
    bool invert = false;
    QString fileName; ///< Absolute, or relative to the texture folders.

    // Kept and written back, but without effect.
    bool skipScaling = false;
    bool reservedFlag = false;
    float reservedValue1 = 0;
    float reservedValue2 = 0;

    // Not part of the text.
    bool textureLoaded = false; ///< `texture` holds the pixels of the present `fileName`.
    /// The pixels of `fileName`, once a render has loaded them. Naming another file leaves them until the next load.
    std::shared_ptr<const OVImageBuffer> texture;
};

namespace TextureLayer {

/// Stands between the fields of the text. Nothing escapes it, so no file name may contain it.
inline constexpr char kSeparator[] = "*^*";

/// Sets every field to its default: no file, and no texture.
void Reset(SingleLayer& layer);

/// Appends the thirteen fields of the text, in order.
void AppendFields(const SingleLayer& layer, QStringList& fields);

/// Reads the layer from the first `count` of `fields` and removes them, so that several layers can be read from one
/// list in turn. Fewer than nine fields, or fewer in the list than `count`, change nothing; a malformed number reads
/// as 0.
void ParseFields(SingleLayer& layer, QStringList& fields, int count);

/// Reads `text` over the layer, by all its fields.
void FromString(SingleLayer& layer, const QString& text);

/// A new layer, read from `text`.
SingleLayer Parse(const QString& text);

/// All thirteen fields.
QString ToString(const SingleLayer& layer);

/// Naming another file marks the texture as not loaded.
void SetFileName(SingleLayer& layer, const QString& name);

/// The layer's blend mode, or its counterpart when the layer is inverted.
BlendMode EffectiveBlendMode(const SingleLayer& layer);

} // namespace TextureLayer
