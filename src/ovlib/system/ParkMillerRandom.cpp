/*
 * Draws random numbers from a generator object or from a bare state word that the caller stores.
 * The free functions at the end all go through DrawFrom, which resumes a generator from the word,
 * draws once and writes the new state back. The word must have been seeded first, because a state
 * of 0 only ever yields 0.
 */
#include "ovlib/system/ParkMillerRandom.h"

#include <ctime>
#include <utility>

namespace {

/// Runs a draw on a generator that takes over the state word, and hands the state back.
template <typename Draw>
auto DrawFrom(int& state, Draw draw)
{
    ParkMillerRandom generator = ParkMillerRandom::Resume(state);
    const auto value = draw(generator);
    // Only the state goes back to the caller, so a spare Gaussian held by the generator would be
    // lost here.
    state = generator.State();
    return value;
}

} // namespace

ParkMillerRandom ParkMillerRandom::Resume(int state)
{
    // The constructor seeds and takes a step, so the state is overwritten afterwards to go on
    // exactly where the word stood.
    ParkMillerRandom generator(0);
    generator.m_state = state;
    return generator;
}

int ParkMillerRandom::Seed(int seed)
{
    // A spare from the old sequence would make the first Gaussian after seeding depend on earlier
    // draws.
    m_spareGaussian.reset();
    // Keeps the state off 0, where it would stick. Seed 0 becomes 1, and the step below makes that
    // 16807.
    m_state = Positive_iMod(seed, kModulus - 1) + 1;
    return NextState();
}

int ParkMillerRandom::SeedFromTime()
{
    return Seed(static_cast<int>(std::time(nullptr)));
}

double ParkMillerRandom::NextGaussian(double mean, double sigma)
{
    // The spare is kept unscaled, so each call applies its own mean and sigma.
    if (const auto spare = std::exchange(m_spareGaussian, std::nullopt))
        return *spare * sigma + mean;

    // Marsaglia's polar method.
    for (;;) {
        const double u = NextDouble(2) - 1;
        const double v = NextDouble(2) - 1;
        // Rejects points outside the unit circle, and its centre, where the logarithm has no
        // finite value. A rejected try has still used up two steps.
        if (const double w = u * u + v * v; w > 0 && w < 1) {
            const double factor = std::sqrt(-2 * std::log(w) / w);
            m_spareGaussian = v * factor;
            return u * factor * sigma + mean;
        }
    }
}

void SeedRandomStateFromTime(int& state)
{
    DrawFrom(state, [](ParkMillerRandom& random) { return random.SeedFromTime(); });
}

int SeedRandomState(int& state, int seed)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.Seed(seed); });
}

int NextRandomState(int& state)
{
    return DrawFrom(state, [](ParkMillerRandom& random) { return random.NextState(); });
}

int RandomIntInRange(int& state, int low, int high)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextInt(low, high); });
}

double RandomFraction(int& state)
{
    return DrawFrom(state, [](ParkMillerRandom& random) { return random.NextDouble(); });
}

double RandomDoubleInRange(int& state, double low, double high)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextDouble(low, high); });
}

float RandomFloatScaled(int& state, float scale)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextFloat(scale); });
}

float RandomFloatInRange(int& state, float low, float high)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextFloat(low, high); });
}

Vector2<int> RandomIntPair(int& state, Vector2<int> limits)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextIntPair(limits); });
}

Vector2<double> RandomDoublePair(int& state, double scaleX, double scaleY)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextDoublePair({scaleX, scaleY}); });
}

Vector2<float> RandomPointInRect(int& state, Vector2<float> size)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextPointInRect(size); });
}

bool RandomBool(int& state, double probability)
{
    return DrawFrom(state, [&](ParkMillerRandom& random) { return random.NextBool(probability); });
}
