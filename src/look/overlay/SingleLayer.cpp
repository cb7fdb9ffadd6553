/*
 * Converts a layer to and from its text of separated fields, and works out the blend mode that
 * inversion leads to. Writing and reading both depend on the order of `Field`. Reading goes
 * through `ParseFields`, which sets the file name by `SetFileName`, so that a changed name also
 * marks the texture as not loaded.
 */
#include "look/overlay/SingleLayer.h"

#include <array>

namespace {

/// The order of the text. Older texts end before `Invert`.
enum Field {
    FileName,
    Blend,
    AutoRotate,
    Opacity,
    Enabled,
    SkipScaling,
    ReservedFlag,
    ReservedValue1,
    ReservedValue2,
    Invert,
    FlipHorizontal,
    FlipVertical,
    Zoom,
    FieldCount
};

} // namespace

void TextureLayer::Reset(SingleLayer& layer)
{
    layer = SingleLayer();
}

void TextureLayer::AppendFields(const SingleLayer& layer, QStringList& fields)
{
    const auto whole = [](auto value) { return QString::number(static_cast<int>(value)); };
    const auto real = [](float value) { return QString::number(value); };
    // This order must match `Field`, by which `ParseFields` picks its values; a new field belongs
    // at the end of both.
    fields << layer.fileName << whole(layer.blendMode) << whole(layer.autoRotateMode) << real(layer.opacity)
           << whole(layer.enabled) << whole(layer.skipScaling) << whole(layer.reservedFlag)
           << real(layer.reservedValue1) << real(layer.reservedValue2) << whole(layer.invert)
           << whole(layer.flipHorizontal) << whole(layer.flipVertical) << real(layer.zoom);
}

void TextureLayer::ParseFields(SingleLayer& layer, QStringList& fields, int count)
{
    // The fields up to `ReservedValue2`, index 8, are read without a further check, so nine must
    // be there.
    if (fields.size() < count || count <= ReservedValue2)
        return;
    const auto isSet = [&](Field field) { return fields[field].toInt() != 0; };

    SetFileName(layer, fields[FileName]);
    layer.blendMode = BlendMode(fields[Blend].toInt());
    layer.autoRotateMode = AutoRotateMode(fields[AutoRotate].toInt());
    layer.opacity = fields[Opacity].toFloat();
    layer.enabled = isSet(Enabled);
    layer.skipScaling = isSet(SkipScaling);
    layer.reservedFlag = isSet(ReservedFlag);
    layer.reservedValue1 = fields[ReservedValue1].toFloat();
    layer.reservedValue2 = fields[ReservedValue2].toFloat();

    // The last four fields count only together: with a `count` of 10, `Invert` is present but
    // ignored, and zoom becomes 1.
    const bool complete = count >= FieldCount;
    layer.invert = complete && isSet(Invert);
    layer.flipHorizontal = complete && isSet(FlipHorizontal);
    layer.flipVertical = complete && isSet(FlipVertical);
    layer.zoom = complete ? fields[Zoom].toFloat() : 1;
    // Removes `count` fields, not `FieldCount`, so the next layer in the list starts at the front
    // even if this one was shorter or longer.
    fields.erase(fields.begin(), fields.begin() + count);
}

void TextureLayer::FromString(SingleLayer& layer, const QString& text)
{
    // An empty text splits into a single field, too few for `ParseFields`, so the layer stays as
    // it was.
    QStringList fields = text.split(kSeparator);
    ParseFields(layer, fields, int(fields.size()));
}

SingleLayer TextureLayer::Parse(const QString& text)
{
    SingleLayer layer;
    FromString(layer, text);
    return layer;
}

QString TextureLayer::ToString(const SingleLayer& layer)
{
    QStringList fields;
    AppendFields(layer, fields);
    return fields.join(kSeparator);
}

void TextureLayer::SetFileName(SingleLayer& layer, const QString& name)
{
    if (name != layer.fileName) {
        layer.fileName = name;
        layer.textureLoaded = false;
    }
}

BlendMode TextureLayer::EffectiveBlendMode(const SingleLayer& layer)
{
    // What lightened the picture now darkens it, and the reverse.
    using enum BlendMode;
    // Indexed by the number of the blend mode. The pairs lead back to each other, such as Screen
    // (2) and InvertedMultiply (7), except that Lighten (4) also goes to InvertedMultiply.
    constexpr std::array kCounterparts{InvertedOpacity, InvertedScreen, InvertedMultiply, HardLight, InvertedMultiply,
                                       SoftLight,       Multiply,       Screen,           Opacity,   Overlay};
    if (!layer.invert)
        return layer.blendMode;
    // A negative stored number becomes a huge index here, so the one comparison below catches
    // unknown modes at both ends.
    const auto index = static_cast<std::size_t>(layer.blendMode);
    return index < kCounterparts.size() ? kCounterparts[index] : InvertedOpacity;
}
