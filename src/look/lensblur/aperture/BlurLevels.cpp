#include "look/lensblur/aperture/BlurLevels.h"

namespace {

constexpr int kMostBins = 256;

/// A level whose radius is above this many pixels does not pass for the sharp one.
constexpr double kSharpRadius = 0.2;

struct Bin {
    std::int64_t count = 0;
    double focusSum = 0;
    double radiusSum = 0;

    double Focus() const { return focusSum / double(count); }
    double Radius() const { return radiusSum / double(count); }

    void Absorb(Bin& other)
    {
        count += other.count;
        focusSum += other.focusSum;
        radiusSum += other.radiusSum;
        other = {};
    }
};

std::vector<Bin> Histogram(const FloatPlane& focusMap, float maxRadius, int lastBin)
{
    std::vector<Bin> bins(lastBin + 1);
    for (int y = focusMap.rect.top; y < focusMap.rect.bottom; ++y) {
        // Most of a map is runs of 0 and of 1.
        const std::span<const float> row = focusMap.Row(y);
        for (auto run = row.begin(); run != row.end();) {
            const auto end = std::find_if(run + 1, row.end(), [value = *run](float next) { return next != value; });
            const float focus = ClampToUnit(*run);
            Bin& bin = bins[static_cast<int>(focus * float(lastBin) + 0.5F)];
            bin.count += end - run;
            bin.focusSum += double(focus) * double(end - run);
            run = end;
        }
    }
    for (int i = 0; i < lastBin; ++i)
        bins[i].radiusSum = double(bins[i].count) * maxRadius * (lastBin - i) / lastBin;
    return bins;
}

} // namespace

std::vector<float> BuildLevels(const FloatPlane& focusMap, float maxRadius, float binsPerPixel)
{
    const int lastBin = std::clamp(RoundToInt(binsPerPixel * maxRadius), 0, kMostBins - 1);
    std::vector<Bin> bins = Histogram(focusMap, maxRadius, lastBin);
    const std::int64_t average = focusMap.rect.Area() / std::ssize(bins);

    // From the fullest bin down; one that is below the average takes in its neighbours.
    std::vector<Bin> merged;
    for (auto fullest = bins.begin(); (fullest = std::ranges::max_element(bins, {}, &Bin::count))->count > 0;) {
        Bin& level = merged.emplace_back();
        level.Absorb(*fullest);
        if (level.count < average) {
            if (fullest + 1 != bins.end())
                level.Absorb(fullest[1]);
            if (fullest != bins.begin())
                level.Absorb(fullest[-1]);
        }
    }
    std::ranges::sort(merged, {}, &Bin::Focus);

    std::vector<float> levels;
    for (const Bin& level : merged)
        levels.push_back(float(level.Focus()));
    if (merged.empty() || merged.back().Radius() > kSharpRadius)
        levels.push_back(1);
    return levels;
}
