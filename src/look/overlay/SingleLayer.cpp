#include "look/overlay/SingleLayer.h"

#include <QStringList>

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

void TextureLayer::FromString(SingleLayer& layer, const QString& text)
{
    const QStringList fields = text.split(kSeparator);
    if (fields.size() <= ReservedValue2)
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

    const bool complete = fields.size() >= FieldCount;
    layer.invert = complete && isSet(Invert);
    layer.flipHorizontal = complete && isSet(FlipHorizontal);
    layer.flipVertical = complete && isSet(FlipVertical);
    layer.zoom = complete ? fields[Zoom].toFloat() : 1;
}

SingleLayer TextureLayer::Parse(const QString& text)
{
    SingleLayer layer;
    FromString(layer, text);
    return layer;
}

QString TextureLayer::ToString(const SingleLayer& layer)
{
    const auto whole = [](auto value) { return QString::number(static_cast<int>(value)); };
    const auto real = [](float value) { return QString::number(value); };
    const QStringList fields{layer.fileName,
                             whole(layer.blendMode),
                             whole(layer.autoRotateMode),
                             real(layer.opacity),
                             whole(layer.enabled),
                             whole(layer.skipScaling),
                             whole(layer.reservedFlag),
                             real(layer.reservedValue1),
                             real(layer.reservedValue2),
                             whole(layer.invert),
                             whole(layer.flipHorizontal),
                             whole(layer.flipVertical),
                             real(layer.zoom)};
    return fields.join(kSeparator);
}

void TextureLayer::SetFileName(SingleLayer& layer, const QString& name)
{
    if (name != layer.fileName)
        layer.texture.reset();
    layer.fileName = name;
}

BlendMode TextureLayer::EffectiveBlendMode(const SingleLayer& layer)
{
    // What lightened the picture now darkens it, and the reverse.
    using enum BlendMode;
    constexpr std::array kCounterparts{InvertedOpacity, InvertedScreen, InvertedMultiply, HardLight, InvertedMultiply,
                                       SoftLight,       Multiply,       Screen,           Opacity,   Overlay};
    if (!layer.invert)
        return layer.blendMode;
    const auto index = static_cast<std::size_t>(layer.blendMode);
    return index < kCounterparts.size() ? kCounterparts[index] : InvertedOpacity;
}
