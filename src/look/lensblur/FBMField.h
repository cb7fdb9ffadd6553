#pragma once

#include "look/operations/NoiseField.h"

#include <span>
#include <vector>

/// Fractal noise: up to five octaves of one noise field, each twice as fine as the one before and `persistence` times
/// as strong. Threads may share it.
class FBMField {
public:
    FBMField(const NoiseField::Options& options, float persistence);

    /// The weights of the octaves that are strong enough to keep. Only tests call it.
    const std::vector<float>& OctaveWeights() const { return m_weights; }

    /// Held to plus or minus the amplitude.
    float Sample(Vector2<float> point) const;

    /// `Sample` for the pixels from (`left`, `y`) to the right, much faster where the cells are wider than a pixel.
    void SampleRow(int left, int y, std::span<float> values) const;

private:
    /// Of the octave's lattice, in pixels of that octave.
    Vector2<float> OctaveOffset(std::size_t octave) const;

    NoiseField m_noise;
    Vector2<float> m_cellSize;
    std::vector<float> m_weights;
};
