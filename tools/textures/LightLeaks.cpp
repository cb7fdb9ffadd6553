// Light leaks are modelled as stray exposure. Light from behind the film meets the red-sensitive layer first, so that
// it shows as red, then orange, yellow and white the more there is; light from the front is white with a cool fringe.

#include "Film.h"
#include "TextureRecipe.h"

namespace {

/// They are soft throughout, and lose nothing by being enlarged.
constexpr QSize kSize(3000, 2000);
constexpr float kBurntOut = 48;

/// For red, green and blue: the exposure that gives about two thirds of full brightness.
using Thresholds = std::array<float, 3>;
constexpr Thresholds kThroughTheBase{0.9F, 3.6F, 10};
constexpr Thresholds kDeepRed{0.8F, 7, 13};
constexpr Thresholds kAmber{1, 1.9F, 5.5F};
constexpr Thresholds kMagenta{0.9F, 4.5F, 2.6F};
constexpr Thresholds kDaylight{2.3F, 1.45F, 1};

TextureImages Expose(const Thresholds& thresholds, const std::function<float(Point)>& light)
{
    // Looked up by the square root of the exposure, which spends the entries where the colour changes fastest.
    std::vector<std::array<float, 3>> colors(4096);
    const auto last = float(colors.size() - 1);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const float exposure = kBurntOut * std::pow(float(i) / last, 2.F);
        for (int c = 0; c < 3; ++c)
            colors[i][c] = 1 - std::exp(-std::pow(exposure / thresholds[c], 1.1F));
    }

    const Field level = Field::Computed([&](Point p) { return std::sqrt(std::clamp(light(p) / kBurntOut, 0.F, 1.F)); });
    QImage image(kSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const float grainy = level(PlaceOf(x, y, kSize.width())) * (1 + 0.025F * Grain(x, y));
            const auto& [r, g, b] = colors[std::size_t(std::min(grainy, 1.F) * last)];
            row[x] = qRgb(ToByte(r), ToByte(g), ToByte(b));
        }
    }
    return {image, {}, image};
}

/// Light that creeps along inside the camera, or inside the film.
float Decay(float distance, float reach)
{
    return std::exp(-std::abs(distance) / reach);
}

/// Light through a slit: cut off sharply on the left, trailing away on the right.
float Slit(float offset, float edge, float trail)
{
    return Ramp(-edge, edge, offset) * Decay(std::max(offset, 0.F), trail) + 0.05F * Decay(offset, 1.5F * trail);
}

TextureImages CornerBlob()
{
    const Noise warp(1, 14, 0.35F), fibres(2, {0.9F, 40}, 0.5F);
    return Expose(kThroughTheBase, [&](Point p) {
        const float distance = std::hypot((p.x - 37) * 1.15F, p.y + 0.5F) + 2 * warp(p);
        return (13 * Bell(distance, 7) + 2.2F * Decay(distance, 7)) * (1 + 0.08F * fibres(p));
    });
}

TextureImages RollEnd()
{
    const Noise front(3, {30, 7}, 0.4F), felt(4, {16, 0.45F}, 0.6F);
    return Expose(kThroughTheBase, [&](Point p) {
        const float x = p.x - 3.2F + 0.9F * front(p) + 0.3F * felt(p) + 0.04F * p.y;
        return 30 * Ramp(1.3F, -2.2F, x) + 4.5F * Decay(std::max(x, 0.F), 2.4F) + 0.35F * Decay(x, 9);
    });
}

TextureImages LooseRoll()
{
    const Noise turns(5, {6, 60}, 0.3F), paper(6, {0.7F, 9}, 0.5F);
    return Expose(kDeepRed, [&](Point p) {
        const auto fog = [&](float depth, Point along) {
            return 9 * std::exp(1.1F * turns(along)) * Decay(depth, 1.25F + 0.6F * turns(along) + 0.06F * paper(p));
        };
        return fog(p.y + 0.3F, {p.x, 0}) + 0.6F * fog(kFrameHeight + 0.3F - p.y, {p.x + 3, 200});
    });
}

TextureImages SprocketFog()
{
    const Field shadows = Field::Drawn(0.3F, [](QPainter& painter) { DrawPerforations(painter, 1.1F); });
    const Noise cloud(7, 11, 0.35F);
    return Expose(kThroughTheBase, [&](Point p) {
        // Light through the holes of the next turn on the spool.
        const float depth = kFrameHeight - p.y;
        const float holes = shadows({p.x + 0.12F * depth, std::min(depth * 0.42F, 12.F)});
        return (4 + 6 * holes) * Decay(depth, 2.6F) * Bell(p.x - 27, 13) * std::exp(0.7F * cloud(p));
    });
}

TextureImages HingeSeal()
{
    const Noise foam(8, {1.1F, 45}, 0.6F), along(9, {20, 9}, 0.3F);
    return Expose(kThroughTheBase, [&](Point p) {
        const float x = p.x + 0.025F * p.y + 0.12F * along(p);
        const float bands = 5.5F * Slit(x - 27.5F, 0.4F, 1.7F) + 1.2F * Slit(x - 24.6F, 0.7F, 1);
        return bands * std::exp(0.3F * foam(p) + 0.45F * along(p)) * (0.22F + 1.2F * Decay(p.y, 11));
    });
}

TextureImages OpenedBack()
{
    const Noise folds(10, {3.5F, 70}, 0.55F), along(11, {9, 16}, 0.3F);
    return Expose(kDeepRed, [&](Point p) {
        const float bands =
            6 * Slit(5.5F - p.x, 0.3F, 2.6F) + 1.1F * Slit(p.x - 9, 0.9F, 2) + 2.4F * Slit(p.x - 31.5F, 0.35F, 3.5F);
        return (bands + 0.05F) * std::exp(0.55F * folds(p) + 0.5F * along(p));
    });
}

TextureImages Pinhole()
{
    const Noise rays(12, {1.6F, 50}, 0.5F);
    return Expose(kDaylight, [&](Point p) {
        const Point from = p - Point(3, -3);
        const float angle = std::atan2(from.y, from.x), distance = std::hypot(from.x, from.y);
        const float fan = Bell(angle - 0.95F, 0.33F) * std::exp(0.45F * rays({angle * 14, distance}));
        return 4.5F * fan * Decay(distance, 7.5F) + 2.5F * Decay(distance, 4);
    });
}

TextureImages GoldenVeil()
{
    const Noise cloud(13, 16, 0.3F), rays(14, {2.5F, 60}, 0.45F);
    return Expose(kAmber, [&](Point p) {
        const Point from = p - Point(-3, 2);
        const float distance = std::hypot(from.x, from.y * 0.8F);
        const float uneven = std::exp(0.3F * cloud(p) + 0.14F * rays({std::atan2(from.y, from.x) * 16, distance}));
        return (6 * Decay(distance, 4.5F) + 0.9F * Decay(distance, 15)) * uneven;
    });
}

TextureImages HeatFog()
{
    const Noise cloud(15, {9, 20}, 0.4F), turns(16, {1.5F, 60}, 0.5F);
    return Expose(kMagenta, [&](Point p) {
        const float ends = 2.6F * Decay(kFrameWidth - p.x, 4.2F) + 1.1F * Decay(p.x, 2.6F);
        return (ends + 0.03F) * std::exp(0.7F * cloud(p) + 0.12F * turns(p));
    });
}

} // namespace

std::vector<TextureRecipe> LightLeakRecipes()
{
    constexpr auto kNever = AutoRotateMode::Never;
    return {
        {"LightLeak_RollEnd", "End of the Roll", "Edge Burns", RollEnd},
        {"LightLeak_LooseRoll", "Loose Roll", "Edge Burns", LooseRoll},
        {"LightLeak_SprocketFog", "Sprocket Fog", "Edge Burns", SprocketFog},
        {"LightLeak_HingeSeal", "Worn Seal", "Streaks", HingeSeal},
        {"LightLeak_OpenedBack", "Opened Back", "Streaks", OpenedBack},
        {"LightLeak_Pinhole", "Bellows Pinhole", "Streaks", Pinhole, 1, kNever},
        {"LightLeak_CornerBlob", "Corner Glow", "Glows", CornerBlob, 1, kNever},
        {"LightLeak_GoldenVeil", "Golden Veil", "Glows", GoldenVeil, 1, kNever},
        {"LightLeak_HeatFog", "Heat Fog", "Glows", HeatFog, 1, kNever},
    };
}
