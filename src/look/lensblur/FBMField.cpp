/*
 * Sums octaves of one noise field, each sampled at twice the previous scale and shifted by its own
 * offset. The constructor settles which octaves count and how much; `Sample` and `SampleRow` then
 * only read that state.
 */
#include "look/lensblur/FBMField.h"

#include <algorithm>
#include <numeric>

namespace {

/// In cells; they keep the octaves' lattices from lining up.
constexpr std::array<Vector2<float>, 5> kOctaveOffsets{
    {{0, 0}, {23.1F, 32.3F}, {57.5F, 69.2F}, {117.4F, 138.6F}, {202.2F, 277.7F}}};

constexpr float kWeakestShare = 0.03F;

/// Makes up for the contrast that averaging the octaves takes away.
constexpr float kTotalWeight = 1.33F;

} // namespace

FBMField::FBMField(const NoiseField::Options& options, float persistence)
    : m_noise(options), m_cellSize(options.cellSize / options.divisor), m_weights{1}
{
    while (m_weights.size() < kOctaveOffsets.size())
        m_weights.push_back(m_weights.back() * persistence);

    const auto sum = [this] { return std::accumulate(m_weights.begin(), m_weights.end(), 0.F); };
    const float weakest = kWeakestShare * sum();
    // The weights fall for a persistence below 1, so everything from the first weak one on goes.
    // At 0.3 the sum is about 1.425 and the limit 0.043, which keeps 1, 0.3 and 0.09.
    m_weights.erase(std::ranges::find_if(m_weights, [=](float weight) { return weight < weakest; }), m_weights.end());

    // `kept` is computed once, before the loop changes the weights it sums.
    for (const float kept = sum(); float& weight : m_weights)
        weight *= kTotalWeight / kept;
}

Vector2<float> FBMField::OctaveOffset(std::size_t octave) const
{
    return {kOctaveOffsets[octave].x * m_cellSize.x, kOctaveOffsets[octave].y * m_cellSize.y};
}

float FBMField::Sample(Vector2<float> point) const
{
    float sum = 0;
    // The offset is added after the doubling, so it is not scaled along with the point.
    for (std::size_t octave = 0; octave < m_weights.size(); ++octave, point *= 2)
        sum += m_weights[octave] * m_noise.RawValueAt(point + OctaveOffset(octave));
    return std::clamp(sum, -m_noise.Amplitude(), m_noise.Amplitude());
}

void FBMField::SampleRow(int left, int y, std::span<float> values) const
{
    std::ranges::fill(values, 0.F);
    float scale = 1;
    for (std::size_t octave = 0; octave < m_weights.size(); ++octave, scale *= 2)
        m_noise.AddRawValuesOfRow(left, y, scale, OctaveOffset(octave), m_weights[octave], values);
    // The weights add up to more than 1, so the sum can exceed the amplitude.
    for (float& value : values)
        value = std::clamp(value, -m_noise.Amplitude(), m_noise.Amplitude());
}
