#include "look/overlay/CompositeLayer.h"

#include <algorithm>
#include <array>

namespace {

/// What the picture's value `i` becomes under the texture's value `t`.
template <BlendMode Mode>
float Blend(float i, float t)
{
    using enum BlendMode;
    const float multiplied = i * t;
    const float screenRest = (1 - i) * (1 - t);
    switch (Mode) {
    case Opacity:
        return t;
    case Multiply:
        return multiplied;
    case Screen:
        return 1 - screenRest;
    case Overlay:
        return i <= 0.5F ? 2 * multiplied : 1 - 2 * screenRest;
    case Lighten:
        return std::max(i, t);
    case SoftLight:
        return i * (1 - screenRest) + (1 - i) * multiplied;
    case InvertedScreen:
        return 1 - (1 - i) * t;
    case InvertedMultiply:
        return i * (1 - t);
    case InvertedOpacity:
        return 1 - t;
    case HardLight:
        return t <= 0.5F ? 2 * multiplied : 1 - 2 * screenRest;
    }
    return i;
}

/// The texture over the tile: a weight for each pixel, which holds what the protection leaves until the texture is
/// placed, and, where the texture's colours are mixed for the tile, a value for each colour sample, laid out like the
/// tile. The memory is the thread's, kept from one
/// patch to the next; every value that a blend reads is written first.
struct PlacedTexture {
    PlacedTexture(const OVImageBuffer& tile, bool keepValues)
        : width(tile.Width()), rowSamples(keepValues ? width * tile.pixelStep : 0)
    {
        thread_local std::vector<float> valueMemory;
        thread_local std::vector<float> weightMemory;
        const std::size_t pixels = std::size_t(width) * tile.Height();
        valueMemory.resize(std::max(valueMemory.size(), std::size_t(tile.Height()) * rowSamples));
        weightMemory.resize(std::max(weightMemory.size(), pixels));
        values = valueMemory.data();
        weights = weightMemory.data();
        used.assign(tile.Height(), false);
    }

    float* ValuesOf(int row) const { return values + std::size_t(row) * rowSamples; }
    std::span<float> WeightsOf(int row) const { return {weights + std::size_t(row) * width, std::size_t(width)}; }

    int width;
    int rowSamples;
    float* values;
    float* weights;
    std::vector<char> used;
};

/// Blends the colour samples of one row from the placed values; the tile's alpha, if it has one, stays.
template <BlendMode Mode, int Step, int Colors>
void BlendRow(const float* values, const float* weights, std::span<float> row)
{
    const std::size_t pixels = row.size() / Step;
    for (std::size_t x = 0; x < pixels; ++x) {
        const float weight = weights[x];
        for (int c = 0; c < Colors; ++c) {
            const std::size_t i = x * Step + c;
            row[i] += (Blend<Mode>(row[i], values[i]) - row[i]) * weight;
        }
    }
}

constexpr float UnitOf(int full)
{
    return 1.F / float(full);
}

template <typename T>
constexpr int kFull = sizeof(T) == 1 ? 255 : 32768;

/// The same blend, reading each value straight from the texture where its colours need no mixing: the value is the
/// one that placing it would have kept.
template <BlendMode Mode, int Step, int Colors, typename T, int TextureColors>
void BlendRowFrom(const T* first, const std::ptrdiff_t* columnOffsets, const float* weights, std::span<float> row)
{
    constexpr float kToUnit = UnitOf(kFull<T>);
    const std::size_t pixels = row.size() / Step;
    for (std::size_t x = 0; x < pixels; ++x) {
        const float weight = weights[x];
        const T* pixel = first + columnOffsets[x];
        for (int c = 0; c < Colors; ++c) {
            const std::size_t i = x * Step + c;
            const float value = float(pixel[c % TextureColors]) * kToUnit;
            row[i] += (Blend<Mode>(row[i], value) - row[i]) * weight;
        }
    }
}

using RowBlender = decltype(&BlendRow<BlendMode::Opacity, 1, 1>);
using DirectBlender = void (*)(const void* first, const std::ptrdiff_t* columnOffsets, const float* weights,
                               std::span<float> row);

template <BlendMode Mode, int Step, int Colors, typename T, int TextureColors>
void BlendRowFromAny(const void* first, const std::ptrdiff_t* columnOffsets, const float* weights, std::span<float> row)
{
    BlendRowFrom<Mode, Step, Colors, T, TextureColors>(static_cast<const T*>(first), columnOffsets, weights, row);
}

/// For each blend mode, the blenders of a grey tile, a grey one with alpha, an RGB one and one with alpha.
constexpr auto kRowBlenders = []<int... Modes>(std::integer_sequence<int, Modes...>)
{
    return std::array{std::array<RowBlender, 4>{BlendRow<BlendMode(Modes), 1, 1>, BlendRow<BlendMode(Modes), 2, 1>,
                                                BlendRow<BlendMode(Modes), 3, 3>, BlendRow<BlendMode(Modes), 4, 3>}...};
}
(std::make_integer_sequence<int, int(BlendMode::HardLight) + 1>());

/// For each blend mode, the direct blenders of the tiles above from a grey texture, and of an RGB tile, with and
/// without alpha, from an RGB texture.
template <typename T>
constexpr auto kDirectBlenders = []<int... Modes>(std::integer_sequence<int, Modes...>)
{
    return std::array{std::array<DirectBlender, 6>{
        BlendRowFromAny<BlendMode(Modes), 1, 1, T, 1>, BlendRowFromAny<BlendMode(Modes), 2, 1, T, 1>,
        BlendRowFromAny<BlendMode(Modes), 3, 3, T, 1>, BlendRowFromAny<BlendMode(Modes), 4, 3, T, 1>,
        BlendRowFromAny<BlendMode(Modes), 3, 3, T, 3>, BlendRowFromAny<BlendMode(Modes), 4, 3, T, 3>}...};
}
(std::make_integer_sequence<int, int(BlendMode::HardLight) + 1>());

/// Fetches the texture's pixels at `rowOffset + columnOffsets[x]`, in the tile's colour model, into `values` (unless
/// they are read straight from the texture when blending), and turns what the protection leaves in `weights` into
/// each pixel's weight. False when none of them has any weight, as inside a border.
template <typename T, int TextureColors, int TileColors, bool KeepValues>
bool PlaceRow(const OVImageBuffer& texture, std::ptrdiff_t rowOffset, std::span<const std::ptrdiff_t> columnOffsets,
              float opacity, int pixelStep, float* values, std::span<float> weights)
{
    constexpr int kFullScale = kFull<T>;
    constexpr float kToUnit = UnitOf(kFullScale);
    const T* first = reinterpret_cast<const T*>(texture.data) + rowOffset;
    const bool hasAlpha = texture.organization.hasAlpha;
    if (hasAlpha && std::ranges::none_of(columnOffsets, [&](auto offset) { return first[offset + TextureColors]; }))
        return false;

    for (std::size_t x = 0; x < columnOffsets.size(); ++x) {
        const T* pixel = first + columnOffsets[x];
        const int alpha = static_cast<int>(weights[x] * float(hasAlpha ? pixel[TextureColors] : kFullScale));
        weights[x] = opacity * (float(alpha) * kToUnit);
        if constexpr (!KeepValues) {
        } else if constexpr (TextureColors > TileColors) {
            values[x * pixelStep] =
                float(int(0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2] + 0.5)) * kToUnit;
        } else {
            for (int c = 0; c < TileColors; ++c)
                values[x * pixelStep + c] = float(pixel[c % TextureColors]) * kToUnit;
        }
    }
    return true;
}

using RowPlacer = decltype(&PlaceRow<std::uint8_t, 1, 1, true>);

/// How one texture goes onto one kind of tile.
struct Compositor {
    RowPlacer placeRow = nullptr;
    RowBlender blendRow = nullptr; ///< From the placed values, if they are kept.
    DirectBlender blendFrom = nullptr;
};

template <typename T>
Compositor CompositorFor(bool grayTexture, bool grayTile, bool tileAlpha, std::size_t mode)
{
    const int layout = (grayTile ? 0 : 2) + (tileAlpha ? 1 : 0);
    if (!grayTexture && grayTile)
        return {PlaceRow<T, 3, 1, true>, kRowBlenders[mode][layout], nullptr};
    if (grayTexture)
        return {grayTile ? PlaceRow<T, 1, 1, false> : PlaceRow<T, 1, 3, false>, nullptr,
                kDirectBlenders<T>[mode][layout]};
    return {PlaceRow<T, 3, 3, false>, nullptr, kDirectBlenders<T>[mode][4 + (tileAlpha ? 1 : 0)]};
}

/// Empty for an unknown mode or layouts that cannot be combined.
Compositor CompositorFor(const OVImageBuffer& texture, const OVImageBuffer& tile, std::size_t mode)
{
    const auto isGray = [](const OVImageBuffer& image) { return image.organization.colorModel == ColorModel::Gray; };
    const auto isUsable = [&](const OVImageBuffer& image) {
        return (isGray(image) || image.organization.colorModel == ColorModel::RGB) && !image.rect.IsEmpty();
    };
    const bool packed = tile.pixelStep == (isGray(tile) ? 1 : 3) + (tile.organization.hasAlpha ? 1 : 0);
    if (mode >= kRowBlenders.size() || !isUsable(texture) || !isUsable(tile) || !packed || texture.bytesPerChannel > 2)
        return {};
    const bool tileAlpha = tile.organization.hasAlpha;
    return texture.bytesPerChannel == 1 ? CompositorFor<std::uint8_t>(isGray(texture), isGray(tile), tileAlpha, mode)
                                        : CompositorFor<std::uint16_t>(isGray(texture), isGray(tile), tileAlpha, mode);
}

} // namespace

void TextureLayer::Composite(const SingleLayer& layer, const IntRect& imageRect, OVImageBuffer& tile,
                             ProgressUpdateSink& progress, float opacity, float protect, float centreX, float centreY)
{
    const auto mode = static_cast<std::size_t>(EffectiveBlendMode(layer));
    progress.SetProgress(0);
    const OVImageBuffer& texture = *layer.texture;
    const Compositor compositor = CompositorFor(texture, tile, mode);
    if (!compositor.placeRow)
        return;

    const TexturePlacement placement(layer, imageRect, {protect, {centreX, centreY}});
    const int width = tile.Width();
    const int height = tile.Height();
    std::vector<std::ptrdiff_t> columnOffsets(width);
    for (int x = 0; x < width; ++x)
        columnOffsets[x] = placement.ColumnOffset(tile.rect.left + x);
    std::vector<std::ptrdiff_t> rowOffsets(height);
    for (int row = 0; row < height; ++row)
        rowOffsets[row] = placement.RowOffset(tile.rect.top + row);

    // How much of the texture the protection leaves, over the whole tile.
    PlacedTexture placed(tile, compositor.blendRow != nullptr);
    for (int row = 0; row < height; ++row) {
        if (protect != 0)
            placement.ProtectionFactors(tile.rect.left, tile.rect.top + row, placed.WeightsOf(row));
        else
            std::ranges::fill(placed.WeightsOf(row), 1.F);
    }
    progress.SetProgress(0.3);

    for (int row = 0; row < height; ++row) {
        placed.used[row] = compositor.placeRow(texture, rowOffsets[row], columnOffsets, opacity * layer.opacity,
                                               tile.pixelStep, placed.ValuesOf(row), placed.WeightsOf(row));
    }
    progress.SetProgress(0.6);

    for (int row = 0; row < height; ++row) {
        if (!placed.used[row])
            continue;
        const std::span<float> samples = tile.Row<float>(tile.rect.top + row);
        if (compositor.blendRow) {
            compositor.blendRow(placed.ValuesOf(row), placed.WeightsOf(row).data(), samples);
        } else {
            const auto* first =
                static_cast<const std::uint8_t*>(texture.data) + rowOffsets[row] * texture.bytesPerChannel;
            compositor.blendFrom(first, columnOffsets.data(), placed.WeightsOf(row).data(), samples);
        }
    }
    progress.SetProgress(1.0);
}
