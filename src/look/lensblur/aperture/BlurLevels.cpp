#include "look/lensblur/aperture/BlurLevels.h"

#include "look/operations/Spread.h"

#include <numeric>
#include <thread>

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

/// The map is taken this many rows at a time when threads share it.
constexpr int kWindowRows = 128;

/// A run of equal focus in a row, and its bin.
struct FocusRun {
    float focus;
    int length;
    int bin;
};

/// Calls `take(run)` for the runs of equal focus of the rows from `top` to `bottom`, in order.
template <typename Take>
void ForRuns(const FloatPlane& focusMap, int lastBin, int top, int bottom, const Take& take)
{
    for (int y = top; y < bottom; ++y) {
        // Most of a map is runs of 0 and of 1.
        const std::span<const float> row = focusMap.Row(y);
        for (auto run = row.begin(); run != row.end();) {
            const auto end = std::find_if(run + 1, row.end(), [value = *run](float next) { return next != value; });
            const float focus = ClampToUnit(*run);
            take(FocusRun{focus, int(end - run), static_cast<int>(focus * float(lastBin) + 0.5F)});
            run = end;
        }
    }
}

void Add(Bin& bin, const FocusRun& run)
{
    bin.count += run.length;
    bin.focusSum += double(run.focus) * double(run.length);
}

/// Each bin sums its runs in the order of the rows. With several threads, bands of a window of rows find their runs
/// side by side and sort them by bin; then the bins, side by side, take them band after band.
std::vector<Bin> Histogram(const FloatPlane& focusMap, float maxRadius, int lastBin, int threads)
{
    std::vector<Bin> bins(lastBin + 1);
    const IntRect& rect = focusMap.rect;
    if (threads <= 1 || rect.Height() <= kWindowRows) {
        ForRuns(focusMap, lastBin, rect.top, rect.bottom, [&](const FocusRun& run) { Add(bins[run.bin], run); });
    } else {
        const Spread spread(threads);
        struct Band {
            std::vector<FocusRun> runs;
            std::vector<FocusRun> sorted;
            std::vector<int> firsts; ///< Of each bin's runs in `sorted`, and their end.
        };
        std::vector<Band> bands(threads);
        for (int top = rect.top; top < rect.bottom; top += kWindowRows) {
            const int bottom = std::min(top + kWindowRows, rect.bottom);
            spread(threads, 1, [&](int first, int last) {
                for (int b = first; b < last; ++b) {
                    Band& band = bands[b];
                    band.runs.clear();
                    ForRuns(focusMap, lastBin, top + (bottom - top) * b / threads,
                            top + (bottom - top) * (b + 1) / threads,
                            [&](const FocusRun& run) { band.runs.push_back(run); });
                    band.firsts.assign(bins.size() + 1, 0);
                    for (const FocusRun& run : band.runs)
                        ++band.firsts[run.bin + 1];
                    std::partial_sum(band.firsts.begin(), band.firsts.end(), band.firsts.begin());
                    band.sorted.resize(band.runs.size());
                    std::vector<int> next(band.firsts.begin(), band.firsts.end() - 1);
                    for (const FocusRun& run : band.runs)
                        band.sorted[next[run.bin]++] = run;
                }
            });
            spread(int(bins.size()), 1, [&](int first, int last) {
                for (int bin = first; bin < last; ++bin) {
                    for (const Band& band : bands) {
                        for (int i = band.firsts[bin]; i < band.firsts[bin + 1]; ++i)
                            Add(bins[bin], band.sorted[i]);
                    }
                }
            });
        }
    }
    for (int i = 0; i < lastBin; ++i)
        bins[i].radiusSum = double(bins[i].count) * maxRadius * (lastBin - i) / lastBin;
    return bins;
}

} // namespace

std::vector<float> BuildLevels(const FloatPlane& focusMap, float maxRadius, float binsPerPixel, int threads)
{
    const int lastBin = std::clamp(RoundToInt(binsPerPixel * maxRadius), 0, kMostBins - 1);
    if (threads <= 0)
        threads = int(std::max(1U, std::thread::hardware_concurrency()));
    std::vector<Bin> bins = Histogram(focusMap, maxRadius, lastBin, threads);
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
