#include "look/lensblur/convolution/PartConvolution.h"

#include "look/lensblur/convolution/LevelTent.h"

#include <algorithm>
#include <climits>

namespace {

/// A pixel takes nothing of a level or a sector of which it takes less than this, unless it lies in the box of those
/// that take more. So a sector whose weights fade out far away does not cost a transform of all of it.
constexpr float kLeastWeight = 0.001F;

/// Spectra that wait for the other channels of a part take at most this much memory; beyond it each channel
/// transforms the kernel itself.
constexpr std::size_t kKeptBytes = std::size_t(96) << 20;

/// `IntRect::Union` in a form that is cheap enough for every pixel.
void Include(IntRect& box, const IntRect& part)
{
    box = box.IsEmpty() ? part
                        : IntRect(std::min(box.left, part.left), std::min(box.top, part.top),
                                  std::max(box.right, part.right), std::max(box.bottom, part.bottom));
}

/// The boxes of the pixels of `area` that take anything, and at least the least weight, of each level. A pixel takes
/// from the levels about its focus: from the last below it to the first above it, both included. Runs of equal focus
/// are taken together, and so are the levels of runs whose focus lies between the same two levels.
std::vector<PartConvolution::LevelBoxes> FindLevelBoxes(const KernelBank& bank, const FloatPlane& focusMap,
                                                        const IntRect& area)
{
    std::vector<float> levels(bank.LevelCount());
    std::vector<LevelTent> tents;
    for (int level = 0; level < bank.LevelCount(); ++level) {
        levels[level] = bank.Level(level);
        tents.emplace_back(bank, level);
    }
    const int count = int(levels.size());
    const int last = count - 1;

    // What each level takes of the current row: the first and the last column but one, left > right when none.
    struct Span {
        int left = INT_MAX;
        int right = INT_MIN;
        void Include(int from, int to)
        {
            left = std::min(left, from);
            right = std::max(right, to);
        }
    };
    std::vector<Span> reached(levels.size());
    std::vector<Span> weighty(levels.size());
    std::vector<PartConvolution::LevelBoxes> boxes(levels.size());

    // The first level at or above the focus, and the first above it, of the last run while the next lies between
    // the same levels.
    int lower = 0;
    int upper = 0;
    const auto find = [&](float f) {
        const bool lowerHolds = (lower == 0 || levels[lower - 1] < f) && (lower == count || levels[lower] >= f);
        const bool upperHolds = (upper == 0 || levels[upper - 1] <= f) && (upper == count || levels[upper] > f);
        if (!lowerHolds)
            lower = int(std::ranges::lower_bound(levels, f) - levels.begin());
        if (!upperHolds)
            upper = int(std::ranges::upper_bound(levels, f) - levels.begin());
    };

    for (int y = area.top; y < area.bottom; ++y) {
        const float* focus = focusMap.At(area.left, y);
        int first = count;
        int end = -1;
        for (int x = 0, next = 0; x < area.Width(); x = next) {
            for (next = x + 1; next < area.Width() && focus[next] == focus[x];)
                ++next;
            const float f = focus[x];
            find(f);
            const int below = std::max(0, lower - 1);
            const int above = std::min(last, upper);
            first = std::min(first, below);
            end = std::max(end, above + 1);
            for (int level = below; level <= above; ++level) {
                const float weight = tents[level](f);
                if (weight != 0)
                    reached[level].Include(x, next);
                if (weight >= kLeastWeight)
                    weighty[level].Include(x, next);
            }
        }
        for (int level = first; level < end; ++level) {
            for (auto [span, box] : {std::pair(&reached[level], &boxes[level].reached),
                                     std::pair(&weighty[level], &boxes[level].weighty)}) {
                if (span->left < span->right)
                    Include(*box, IntRect(area.left + span->left, y, area.left + span->right, y + 1));
                *span = Span();
            }
        }
    }
    return boxes;
}

} // namespace

PartConvolution::PartConvolution(const KernelBank& bank, const FloatPlane& focusMap, const IntRect& outputRect,
                                 int channelCount, int users)
    : m_bank(bank), m_focusMap(focusMap), m_outputRect(outputRect), m_channelCount(channelCount), m_users(users)
{}

const std::vector<PartConvolution::LevelBoxes>& PartConvolution::Boxes()
{
    std::call_once(m_boxesMade, [this] {
        m_boxes = FindLevelBoxes(m_bank, m_focusMap, m_outputRect.Intersection(m_focusMap.rect));
    });
    return m_boxes;
}

FFTPlan::Spectrum PartConvolution::KernelSpectrum(int level, int sector, FFTPlan& plan)
{
    const Vector2<int> size = plan.Size();
    const Key key{level, sector, size.x, size.y};
    std::shared_ptr<Entry> entry;
    bool first = false;
    {
        const std::scoped_lock lock(m_mutex);
        auto found = m_spectra.find(key);
        if (found == m_spectra.end()) {
            first = true;
            found = m_spectra.emplace(key, std::pair(std::make_shared<Entry>(), m_users)).first;
            if (m_users > 1 && m_keptBytes + plan.SpectrumBytes() <= kKeptBytes)
                m_keptBytes += plan.SpectrumBytes();
            else
                found->second.first->kept = false;
        }
        entry = found->second.first;
        if (--found->second.second == 0) {
            if (entry->kept && !first)
                m_keptBytes -= plan.SpectrumBytes();
            m_spectra.erase(found);
        }
    }

    const std::scoped_lock lock(entry->mutex);
    if (entry->spectrum && entry->kept)
        return *entry->spectrum;
    FFTPlan::Spectrum spectrum = m_bank.KernelSpectrum(level, sector, plan);
    if (entry->kept)
        entry->spectrum = spectrum;
    return spectrum;
}
