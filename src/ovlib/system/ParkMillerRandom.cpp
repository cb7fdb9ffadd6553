#include "ovlib/system/ParkMillerRandom.h"

#include <ctime>
#include <utility>

int ParkMillerRandom::Seed(int seed)
{
    m_spareGaussian.reset();
    m_state = Positive_iMod(seed, kModulus - 1) + 1;
    return NextState();
}

int ParkMillerRandom::SeedFromTime()
{
    return Seed(static_cast<int>(std::time(nullptr)));
}

double ParkMillerRandom::NextGaussian(double mean, double sigma)
{
    if (const auto spare = std::exchange(m_spareGaussian, std::nullopt))
        return *spare * sigma + mean;

    // Marsaglia's polar method.
    for (;;) {
        const double u = NextDouble(2) - 1;
        const double v = NextDouble(2) - 1;
        if (const double w = u * u + v * v; w > 0 && w < 1) {
            const double factor = std::sqrt(-2 * std::log(w) / w);
            m_spareGaussian = v * factor;
            return u * factor * sigma + mean;
        }
    }
}
