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

/// The texture over the tile, laid out like the tile: a value and a weight for each of its samples, and whether a row
/// has any weight at all.
struct PlacedTexture {
    explicit PlacedTexture(const OVImageBuffer& tile)
        : width(tile.Width() * tile.pixelStep), values(std::size_t(width) * tile.Height()), weights(values.size()),
          used(tile.Height()), pixelStep(tile.pixelStep)
    {}

    int width; ///< Samples in a row.
    std::vector<float> values;
    std::vector<float> weights; ///< Stay 0 for the tile's alpha.
    std::vector<char> used;
    int pixelStep;
};

/// One row of the placed texture.
struct PlacedRow {
    float* values;
    float* weights;
    int pixelStep;
};

template <BlendMode Mode>
void BlendRow(const float* values, const float* weights, std::span<float> row)
{
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] += (Blend<Mode>(row[i], values[i]) - row[i]) * weights[i];
}

constexpr auto kRowBlenders = []<int... Modes>(std::integer_sequence<int, Modes...>)
{
    return std::array{BlendRow<BlendMode(Modes)>...};
}
(std::make_integer_sequence<int, int(BlendMode::HardLight) + 1>());

/// Fetches the texture's pixels at `rowOffset + columnOffsets[x]`, in the tile's colour model. False when none of
/// them has any weight, as inside a border.
template <typename T, int TextureColors, int TileColors>
bool PlaceRow(const OVImageBuffer& texture, std::ptrdiff_t rowOffset, std::span<const std::ptrdiff_t> columnOffsets,
              std::span<const float> protection, float opacity, PlacedRow row)
{
    constexpr int kFull = sizeof(T) == 1 ? 255 : 32768;
    constexpr float kToUnit = 1.F / kFull;
    const T* first = reinterpret_cast<const T*>(texture.data) + rowOffset;
    const bool hasAlpha = texture.organization.hasAlpha;
    if (hasAlpha && std::ranges::none_of(columnOffsets, [&](auto offset) { return first[offset + TextureColors]; }))
        return false;

    float* values = row.values;
    float* weights = row.weights;
    for (std::size_t x = 0; x < columnOffsets.size(); ++x, values += row.pixelStep, weights += row.pixelStep) {
        const T* pixel = first + columnOffsets[x];
        const int alpha = static_cast<int>(protection[x] * float(hasAlpha ? pixel[TextureColors] : kFull));
        std::fill_n(weights, TileColors, opacity * (float(alpha) * kToUnit));
        if constexpr (TextureColors > TileColors) {
            values[0] = float(int(0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2] + 0.5)) * kToUnit;
        } else {
            for (int c = 0; c < TileColors; ++c)
                values[c] = float(pixel[c % TextureColors]) * kToUnit;
        }
    }
    return true;
}

using RowPlacer = decltype(&PlaceRow<std::uint8_t, 1, 1>);

template <typename T>
RowPlacer PlacerFor(bool grayTexture, bool grayTile)
{
    if (grayTexture)
        return grayTile ? PlaceRow<T, 1, 1> : PlaceRow<T, 1, 3>;
    return grayTile ? PlaceRow<T, 3, 1> : PlaceRow<T, 3, 3>;
}

/// Null for layouts that cannot be combined.
RowPlacer PlacerFor(const OVImageBuffer& texture, const OVImageBuffer& tile)
{
    const auto isGray = [](const OVImageBuffer& image) { return image.organization.colorModel == ColorModel::Gray; };
    const auto isUsable = [&](const OVImageBuffer& image) {
        return (isGray(image) || image.organization.colorModel == ColorModel::RGB) && !image.rect.IsEmpty();
    };
    if (!isUsable(texture) || !isUsable(tile) || texture.bytesPerChannel > 2)
        return nullptr;
    return texture.bytesPerChannel == 1 ? PlacerFor<std::uint8_t>(isGray(texture), isGray(tile))
                                        : PlacerFor<std::uint16_t>(isGray(texture), isGray(tile));
}

} // namespace

void TextureLayer::Composite(const SingleLayer& layer, const IntRect& imageRect, OVImageBuffer& tile,
                             ProgressUpdateSink& progress, float opacity, float protect, float centreX, float centreY)
{
    const auto mode = static_cast<std::size_t>(EffectiveBlendMode(layer));
    progress.SetProgress(0);
    const RowPlacer placeRow = PlacerFor(*layer.texture, tile);
    if (mode >= kRowBlenders.size() || !placeRow)
        return;

    const TexturePlacement placement(layer, imageRect, {protect, {centreX, centreY}});
    const int width = tile.Width();
    const int height = tile.Height();
    std::vector<std::ptrdiff_t> columnOffsets(width);
    for (int x = 0; x < width; ++x)
        columnOffsets[x] = placement.ColumnOffset(tile.rect.left + x);

    // How much of the texture the protection leaves, all over the tile; without protection, one row of ones serves.
    std::vector<float> factors(protect != 0 ? std::size_t(width) * height : std::size_t(width), 1.F);
    const auto factorsOf = [&](int row) {
        return std::span(factors).subspan(protect != 0 ? std::size_t(row) * width : 0, width);
    };
    if (protect != 0) {
        for (int row = 0; row < height; ++row)
            placement.ProtectionFactors(tile.rect.left, tile.rect.top + row, factorsOf(row));
    }
    progress.SetProgress(0.3);

    PlacedTexture placed(tile);
    for (int row = 0; row < height; ++row) {
        const std::size_t start = std::size_t(row) * placed.width;
        placed.used[row] =
            placeRow(*layer.texture, placement.RowOffset(tile.rect.top + row), columnOffsets, factorsOf(row),
                     opacity * layer.opacity, {&placed.values[start], &placed.weights[start], placed.pixelStep});
    }
    progress.SetProgress(0.6);

    const auto blendRow = kRowBlenders[mode];
    for (int row = 0; row < height; ++row) {
        const std::size_t start = std::size_t(row) * placed.width;
        if (placed.used[row])
            blendRow(&placed.values[start], &placed.weights[start], tile.Row<float>(tile.rect.top + row));
    }
    progress.SetProgress(1.0);
}
