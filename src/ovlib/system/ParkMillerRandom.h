#pragma once

#include "ovlib/geometry/OVMath.h"
#include "ovlib/geometry/Vector2.h"

#include <optional>

/// The minimal-standard generator, 16807 x mod 2^31 - 1. Grain and every other seeded effect depend on its exact
/// sequence. Each draw takes one step; a pair takes x first.
class ParkMillerRandom {
public:
    ParkMillerRandom() { SeedFromTime(); }
    explicit ParkMillerRandom(int seed) { Seed(seed); }

    /// Goes on from a state that was kept elsewhere.
    static ParkMillerRandom Resume(int state);
    int State() const { return m_state; }

    /// Seeding takes one step too; these return the new state.
    int Seed(int seed);
    int SeedFromTime();

    /// 1 .. 2^31 - 2.
    int NextState() { return m_state = static_cast<int>(std::int64_t{m_state} * 16807 % kModulus); }

    /// From 0, or `low`, up to but not including the limit; the start of the range when that is empty.
    int NextInt(int limit) { return NextState() % std::max(limit, 1); }
    int NextInt(int low, int limit) { return low + NextInt(SaturateToInt(std::int64_t{limit} - low)); }

    double NextDouble(double scale = 1) { return NextState() / double{kModulus} * scale; }
    double NextDouble(double low, double high) { return NextDouble(high - low) + low; }

    /// Rounding can make this exactly `scale`, so it is no use as an index.
    float NextFloat(float scale = 1) { return static_cast<float>(NextState()) * 0x1p-31F * scale; }
    float NextFloat(float low, float high) { return NextFloat(high - low) + low; }

    bool NextBool(double probability) { return probability > NextDouble(); }

    Vector2<int> NextIntPair(Vector2<int> limit) { return {NextInt(limit.x), NextInt(limit.y)}; }
    Vector2<double> NextDoublePair(Vector2<double> scale) { return {NextDouble(scale.x), NextDouble(scale.y)}; }
    Vector2<float> NextPointInRect(Vector2<float> size) { return {NextFloat(size.x), NextFloat(size.y)}; }

    /// A normal deviate. They come in pairs, so every second call takes no step.
    double NextGaussian(double mean = 0, double sigma = 1);

private:
    static constexpr int kModulus = 2147483647;

    int m_state = 1;
    std::optional<double> m_spareGaussian;
};

// The same draws on a state word that the caller keeps in its own records, seeded by one of the first two. Each draw
// takes one step, a pair two, and leaves the new state in the word.

void SeedRandomStateFromTime(int& state);
int SeedRandomState(int& state, int seed);
int NextRandomState(int& state);

/// From `low` up to but not including `high`; `low` when the range is empty.
int RandomIntInRange(int& state, int low, int high);

/// In (0, 1).
double RandomFraction(int& state);
double RandomDoubleInRange(int& state, double low, double high);
float RandomFloatScaled(int& state, float scale);
float RandomFloatInRange(int& state, float low, float high);

/// Each component from 0 up to but not including its limit.
Vector2<int> RandomIntPair(int& state, Vector2<int> limits);
Vector2<double> RandomDoublePair(int& state, double scaleX, double scaleY);
Vector2<float> RandomPointInRect(int& state, Vector2<float> size);

/// True with the given probability.
bool RandomBool(int& state, double probability);
