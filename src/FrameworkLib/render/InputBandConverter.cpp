#include "FrameworkLib/render/InputBandConverter.h"

#include "FrameworkLib/render/InputRenderPipeline.h"
#include "ovlib/system/HandOver.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

/// Bands that may be filled, waiting or in work at once. Converting a band takes about as long as decoding it, so a
/// few helpers keep up with the reader.
constexpr int kSlotCount = 8;

enum class SlotState { Free, Filling, Waiting, Converting };

/// Pages of their own for a slot's rows. Readers on several threads ask for slots, and memory from the allocator
/// would stay with each of those threads' arenas after the read, a few megabytes for every thread.
std::shared_ptr<void> MapPages(std::size_t size)
{
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED)
        throw std::bad_alloc();
    return {pages, [size](void* mapped) { munmap(mapped, size); }};
}

} // namespace

struct InputBandConverter::Shared {
    struct Slot {
        OVImageBuffer memory; ///< Rows for the tallest band, allocated once.
        OVImageBuffer band;   ///< The same memory, addressed as the rows of the band it holds now.
        SlotState state = SlotState::Free;
    };

    IntRect target;
    MediaParams params;
    bool accepted = false;
    PixelOrganization sourceLayout;
    int sourceSampleBytes = 0;
    int sourceMaxValue = 0;
    ColorManager::Transform transform;
    std::shared_ptr<OVImageBuffer> working;

    std::mutex mutex;
    std::condition_variable slotFreed;
    std::vector<Slot> ring;
    std::deque<std::size_t> waiting; ///< Filled ring, oldest first.
    int converting = 0;
    std::exception_ptr failure;

    /// Converts the oldest waiting band, if there is one; returns false when none was waiting. Called under `lock`,
    /// which it lets go of while it converts.
    bool ConvertOne(std::unique_lock<std::mutex>& lock)
    {
        if (waiting.empty())
            return false;
        Slot& slot = ring[waiting.front()];
        waiting.pop_front();
        slot.state = SlotState::Converting;
        ++converting;
        lock.unlock();

        std::exception_ptr thrown;
        try {
            ConvertRowsToWorkingSpace(slot.band, transform, *working);
        } catch (...) {
            thrown = std::current_exception();
        }

        lock.lock();
        if (thrown && !failure)
            failure = thrown;
        slot.state = SlotState::Free;
        --converting;
        slotFreed.notify_all();
        return true;
    }

    /// Leaves the bands that wait to the caller's thread, and waits for those in work elsewhere.
    void Drain(std::unique_lock<std::mutex>& lock)
    {
        while (ConvertOne(lock)) {
        }
        slotFreed.wait(lock, [this] { return converting == 0; });
    }
};

InputBandConverter::InputBandConverter(const IntRect& target, const MediaParams& params)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->target = target;
    m_shared->params = params;
    // Never moved once made: a helper holds on to its slot while it converts, outside the lock.
    m_shared->ring.reserve(kSlotCount);
}

InputBandConverter::~InputBandConverter()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->waiting.clear();
    m_shared->slotFreed.wait(lock, [this] { return m_shared->converting == 0; });
}

bool InputBandConverter::Begin(const PixelOrganization& layout, const IntRect& bounds, int sampleBytes)
{
    Shared& shared = *m_shared;
    const bool upright = layout.orientation == 0 || layout.orientation == 1;
    if (!upright || bounds != shared.target || sampleBytes > 2 || CropsOrRotates(shared.params))
        return false;

    shared.transform = TransformToWorkingSpace(layout, shared.params);
    shared.working =
        std::make_shared<OVImageBuffer>(WorkingLayout(layout, shared.transform != nullptr), shared.target, 2);
    shared.sourceLayout = layout;
    shared.sourceSampleBytes = sampleBytes;
    shared.accepted = true;
    return true;
}

OVImageBuffer& InputBandConverter::BandFor(const IntRect& band)
{
    Shared& shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    const auto freeSlot = [&] {
        for (std::size_t i = 0; i < shared.ring.size(); ++i) {
            if (shared.ring[i].state == SlotState::Free)
                return i;
        }
        return shared.ring.size();
    };

    std::size_t index = freeSlot();
    if (index == shared.ring.size() && shared.ring.size() < kSlotCount) {
        shared.ring.emplace_back();
        index = shared.ring.size() - 1;
    }
    // When the pool's threads are busy with other work, the reader converts the oldest band itself.
    while (index == shared.ring.size()) {
        if (!shared.ConvertOne(lock))
            shared.slotFreed.wait(lock);
        index = freeSlot();
    }

    Shared::Slot& slot = shared.ring[index];
    // Bands are as tall as one another but for the last, which need not come last when parts are read at once; the
    // tiles of a develop differ by a pixel or so.
    if (slot.memory.Height() < band.Height() || slot.memory.Width() < band.Width())
        slot.memory = OVImageBuffer(shared.sourceLayout, band, shared.sourceSampleBytes, MapPages);
    slot.state = SlotState::Filling;
    slot.band = slot.memory;
    slot.band.rect = band;
    return slot.band;
}

void InputBandConverter::BandFilled(OVImageBuffer& band)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        const auto slot =
            std::ranges::find_if(m_shared->ring, [&](const Shared::Slot& each) { return &each.band == &band; });
        slot->state = SlotState::Waiting;
        // As the reader set it: 16 bits may be of the full range.
        m_shared->sourceMaxValue = band.maxValue;
        m_shared->waiting.push_back(static_cast<std::size_t>(slot - m_shared->ring.begin()));
    }
    StartHandedOver<struct BandConversion>(*QThreadPool::globalInstance(), [shared = m_shared] {
        std::unique_lock lock(shared->mutex);
        shared->ConvertOne(lock);
    });
}

void InputBandConverter::TakeBand(const OVImageBuffer& band)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        // As the reader set it: 16 bits may be of the full range.
        m_shared->sourceMaxValue = band.maxValue;
    }
    ConvertRowsToWorkingSpace(band, m_shared->transform, *m_shared->working);
}

bool InputBandConverter::Accepted() const
{
    return m_shared->accepted;
}

const PixelOrganization& InputBandConverter::SourceLayout() const
{
    return m_shared->sourceLayout;
}

int InputBandConverter::SourceMaxValue() const
{
    return m_shared->sourceMaxValue;
}

std::shared_ptr<OVImageBuffer> InputBandConverter::Finish()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->Drain(lock);
    if (m_shared->failure)
        std::rethrow_exception(m_shared->failure);
    // Handed over, so that a helper still queued holds no share of it.
    return std::move(m_shared->working);
}
