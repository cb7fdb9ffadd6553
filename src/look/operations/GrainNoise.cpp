#include "look/operations/GrainNoise.h"

#include "look/operations/Shuffle.h"

#include <bit>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/GrainNoise.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

// Every pixel reads twenty corners from scattered places, which a vector of pixels could only gather, slowly. So here
// a vector holds one corner instead: the terms of its gradients, channel after channel, as they lie in the table. The
// weight of each term is a factor of the pixel's column times a factor of its row.

constexpr int kOctaves = 5;
constexpr int kTerms = sizeof(GrainNoise::Gradient) / sizeof(float);
constexpr Vector2<float> kOctaveOffsets[kOctaves] = {
    {0, 0}, {23.1F, 32.3F}, {57.5F, 69.2F}, {117.4F, 138.6F}, {202.2F, 277.7F}};

/// Each octave counts half as much as the one before.
constexpr float kFirstOctaveWeight = 1.33F / 1.9375F;

/// The two lattice lines around a pixel column or row, in every octave.
struct LatticeLines {
    alignas(16) float weights[kOctaves][2][kTerms];
    std::uint32_t keys[kOctaves][2]; ///< As wide as an address, so that a key becomes one without being widened.
};

/// Calls `visit(octave, side, line, offset, fade)` for the lines on both sides of a pixel column or row.
template <typename Visit>
HWY_INLINE void ForEachLine(float position, float Vector2<float>::*axis, const Visit& visit)
{
    for (int octave = 0; octave < kOctaves; ++octave) {
        const float lattice = position * float(1 << octave) + kOctaveOffsets[octave].*axis;
        const int line = SaturateToInt(lattice);
        const float t = lattice - float(line);
        const float fade = t * t * (3 - 2 * t);
        visit(octave, 0, unsigned(line) % GrainNoise::kLatticeSize, t, 1 - fade);
        visit(octave, 1, (unsigned(line) + 1) % GrainNoise::kLatticeSize, t - 1, fade);
    }
}

LatticeLines ColumnLines(const GrainNoise::Tables& tables, float position)
{
    LatticeLines lines;
    ForEachLine(position, &Vector2<float>::x, [&](int octave, int side, unsigned line, float offset, float fade) {
        std::ranges::copy(std::array{fade * offset, fade, fade, 0.F}, lines.weights[octave][side]);
        lines.keys[octave][side] = tables.permutation[line];
    });
    return lines;
}

LatticeLines RowLines(float position)
{
    LatticeLines lines;
    ForEachLine(position, &Vector2<float>::y, [&](int octave, int side, unsigned line, float offset, float fade) {
        const float weight = fade * kFirstOctaveWeight / float(1 << octave);
        std::ranges::copy(std::array{weight, weight * offset, weight, 0.F}, lines.weights[octave][side]);
        lines.keys[octave][side] = line;
    });
    return lines;
}

/// Sums a pixel's terms over its corners, `Parts` vectors of them from the first term on. The corners and weights of
/// an octave are looked up once for all the vectors.
template <int Channels, int Parts, typename Tag>
HWY_INLINE std::array<hn::Vec<Tag>, Parts> SumTerms(Tag tag, const GrainNoise::Tables& tables,
                                                    const LatticeLines& column, const LatticeLines& row)
{
    constexpr int kPartLanes = hn::MaxLanes(Tag());
    // A slot of `corners` is four times the size of a gradient.
    constexpr std::size_t kSlotScale = Channels == 1 ? 1 : sizeof(tables.corners[0]) / sizeof(GrainNoise::Gradient);
    const auto* gradients = Channels == 1 ? reinterpret_cast<const char*>(tables.gradients.data())
                                          : reinterpret_cast<const char*>(tables.corners.data());
    std::array<hn::Vec<Tag>, Parts> sums;
    sums.fill(hn::Zero(tag));
    // The row's keys are read from memory for every pixel: held in registers across the row, they leave too few for
    // the rest, which the compiler then spills.
    const std::uint32_t(*rowKeys)[2] = row.keys;
    asm("" : "+r"(rowKeys));
#pragma GCC unroll 5
    for (int octave = 0; octave < kOctaves; ++octave) {
        std::size_t offsets[2][2];
        for (int x = 0; x < 2; ++x) {
            for (int y = 0; y < 2; ++y)
                offsets[x][y] = tables.gradientOffset[column.keys[octave][x] ^ rowKeys[octave][y]];
        }
        for (int part = 0; part < Parts; ++part) {
            // Vectors of whole gradients all start at a gradient's first term, and share their weights.
            const int firstTerm = part * kPartLanes;
            const auto weights = [&](const LatticeLines& lines, int side) {
                return hn::LoadDup128(tag, lines.weights[octave][side] + firstTerm % kTerms);
            };
            const auto corner = [&](int x, int y) {
                const char* gradient = gradients + firstTerm * sizeof(float) + offsets[x][y] * kSlotScale;
                return hn::LoadU(tag, reinterpret_cast<const float*>(gradient)) * weights(column, x);
            };
            sums[part] = sums[part] + ((corner(0, 0) + corner(1, 0)) * weights(row, 0) +
                                       (corner(0, 1) + corner(1, 1)) * weights(row, 1));
        }
    }
    return sums;
}

/// Adds up the terms of each value. `terms` may be read a vector's worth beyond the last.
void FoldTerms(const float* terms, std::span<float> values)
{
    for (const Run run : Runs({0, 0, static_cast<int>(values.size()), 1})) {
        Floats x, y, constant, padding;
        hn::LoadInterleaved4(kFloatTag, terms + run.x * kTerms, x, y, constant, padding);
        StoreFloats(Limit(x + y + constant, -1, 1), &values[run.x], run.count);
    }
}

template <int Channels>
void SampleChannels(const GrainNoise::Tables& tables, float inverseFeatureSize, OVImageBuffer& field)
{
    constexpr int kPixelTerms = Channels * kTerms;
    constexpr hn::CappedTag<float, std::bit_ceil(unsigned{kPixelTerms})> kTag;
    constexpr int kWidth = hn::MaxLanes(kTag);

    std::vector<LatticeLines> columns;
    columns.reserve(field.Width());
    for (int x = field.rect.left; x < field.rect.right; ++x)
        columns.push_back(ColumnLines(tables, float(x) * inverseFeatureSize));

    std::vector<float> terms(columns.size() * kPixelTerms + kLanes * kTerms);
    for (int y = field.rect.top; y < field.rect.bottom; ++y) {
        const LatticeLines row = RowLines(float(y) * inverseFeatureSize);
        float* out = terms.data();
        for (const LatticeLines& column : columns) {
            // The last vector may spill into the next pixel's place, which is written after it.
            constexpr int kParts = (kPixelTerms + kWidth - 1) / kWidth;
            const auto sums = SumTerms<Channels, kParts>(kTag, tables, column, row);
            for (int part = 0; part < kParts; ++part)
                hn::StoreU(sums[part], kTag, out + part * kWidth);
            out += kPixelTerms;
        }
        FoldTerms(terms.data(), field.Row<float>(y));
    }
}

void SampleField(const GrainNoise::Tables& tables, float inverseFeatureSize, OVImageBuffer& field)
{
    if (field.pixelStep == 1)
        SampleChannels<1>(tables, inverseFeatureSize, field);
    else
        SampleChannels<3>(tables, inverseFeatureSize, field);
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(SampleField);

GrainNoise::GrainNoise(int seed, float featureSize) : m_inverseFeatureSize(1 / featureSize)
{
    MakeNoisePermutation(m_tables.permutation, seed);
    std::ranges::transform(m_tables.permutation, m_tables.gradientOffset.begin(),
                           [](int index) { return index % kGradientSlots * sizeof(Gradient); });

    constexpr std::pair<float Gradient::*, float> kTermScales[] = {
        {&Gradient::x, 1}, {&Gradient::y, 1}, {&Gradient::constant, 0.5F}};
    auto& gradients = m_tables.gradients;
    ParkMillerRandom random(seed);
    for (size_t i = 0; i < gradients.size(); i += 2) {
        for (const auto& [term, scale] : kTermScales) {
            const auto angle = float(float(random.NextDouble(1)) * 6.283185308);
            gradients[i].*term = std::cos(angle) * scale;
            gradients[i + 1].*term = std::sin(angle) * scale;
        }
    }
    for (Gradient& gradient : gradients) {
        for (const auto& [term, scale] : kTermScales)
            std::swap(gradient.*term, gradients[random.NextInt(static_cast<int>(gradients.size()) - 1)].*term);
    }
    for (size_t slot = 0; slot < m_tables.corners.size(); ++slot)
        std::copy_n(&gradients[slot], m_tables.corners[slot].size(), m_tables.corners[slot].begin());
}

void GrainNoise::Sample(OVImageBuffer& field) const
{
    if (!field.rect.IsEmpty())
        HWY_DYNAMIC_DISPATCH(SampleField)(m_tables, m_inverseFeatureSize, field);
}

#endif
