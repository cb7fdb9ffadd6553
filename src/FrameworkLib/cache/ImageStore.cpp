/*
 * Keeps scaled images, sources and thumbnail sources in three tables under one mutex, each with a
 * count of its bytes. Scaled images are keyed by item and rectangle, the other two by item alone,
 * with an empty rectangle. A ticket holds the item's generation, and InvalidateItem raises it, so
 * that work begun before a change can neither find nor store anything afterwards. Finds through a
 * ticket and stores stamp an entry from a running clock, which decides what is dropped first. The
 * two source tables shrink as they are filled, the scaled images only through PruneResized.
 */
#include "FrameworkLib/cache/ImageStore.h"

#include <QThread>

#include <climits>
#include <thread>

namespace {

auto KeyOf(uint id, const IntRect& rect)
{
    return std::tuple(id, rect.left, rect.top, rect.right, rect.bottom);
}

// The id leads the key, so an item's entries lie side by side, and this key sorts before or level
// with the first of them. A lower_bound on it starts a walk over the item.
auto FirstKeyOf(uint id)
{
    return KeyOf(id, {INT_MIN, INT_MIN, INT_MIN, INT_MIN});
}

} // namespace

std::uint64_t ImageStore::Table::BytesOf(const CachedImage& cached) const
{
    // Store adds this figure and Erase subtracts it, so it must not change while an image is in
    // the table.
    return cached.image->ByteCount() + (cached.mask && countsMasks ? cached.mask->ByteCount() : 0);
}

ImageStore::Table::Entries::iterator ImageStore::Table::Erase(Entries::iterator entry)
{
    bytes -= BytesOf(entry->second.cached);
    return entries.erase(entry);
}

void ImageStore::Table::EraseItem(uint id)
{
    // The loop has no step of its own, because Erase returns the entry that follows.
    for (auto entry = entries.lower_bound(FirstKeyOf(id)); entry != entries.end() && std::get<0>(entry->first) == id;)
        entry = Erase(entry);
}

/// Two thirds of the items go whole, unless there are only a few.
void ImageStore::Table::DropOldestItems()
{
    std::map<uint, std::uint64_t> lastUses;
    // An item is as recent as its most recently used entry.
    for (const auto& [key, entry] : entries)
        lastUses[std::get<0>(key)] = std::max(lastUses[std::get<0>(key)], entry.lastUse);
    if (lastUses.size() < 4)
        return;

    std::vector<std::pair<uint, std::uint64_t>> items(lastUses.begin(), lastUses.end());
    std::ranges::sort(items, {}, &std::pair<uint, std::uint64_t>::second);
    // Of 10 items the 7 oldest go, as indices 0 to 6 are below 6.6; of 4 items, 3 go.
    for (std::size_t i = 0; double(i) < 0.66 * double(items.size()); ++i)
        EraseItem(items[i].first);
}

void ImageStore::Table::DropOldestUntil(std::uint64_t size)
{
    std::map<std::uint64_t, Entries::iterator> byAge;
    // Each stamp is a new value of the clock, so no two entries share a key here. Erasing one map
    // entry leaves the iterators to the others valid.
    for (auto entry = entries.begin(); entry != entries.end(); ++entry)
        byAge[entry->second.lastUse] = entry;
    for (auto oldest = byAge.begin(); bytes > size; ++oldest)
        Erase(oldest->second);
}

ImageStore::Ticket ImageStore::TicketFor(uint id)
{
    const std::lock_guard lock(m_mutex);
    return {id, m_generations[id]};
}

void ImageStore::InvalidateItem(uint id)
{
    const std::lock_guard lock(m_mutex);
    // Raised under the same lock as the erasing, so that a worker with an old ticket cannot slip
    // an outdated image in between.
    ++m_generations[id];
    for (Table* table : {&m_resized, &m_sources, &m_thumbnailSources})
        table->EraseItem(id);
}

std::optional<CachedImage> ImageStore::FindResized(const Ticket& item, const IntRect& rect)
{
    return Find(m_resized, item, rect);
}

std::optional<CachedImage> ImageStore::FindSource(const Ticket& item)
{
    return Find(m_sources, item, {});
}

std::optional<CachedImage> ImageStore::FindThumbnailSource(const Ticket& item)
{
    return Find(m_thumbnailSources, item, {});
}

std::optional<CachedImage> ImageStore::FindClosest(uint id, QSize size, std::chrono::milliseconds patience) const
{
    const auto distance = [&](const CachedImage& cached) {
        // Compares the sums of width and height: 300 x 200 asked for and 240 x 160 stored are 100
        // apart.
        return std::abs(size.width() + size.height() - cached.image->Width() - cached.image->Height());
    };

    // Tried again and again rather than waited for with a time limit, which the thread sanitiser cannot follow.
    std::unique_lock lock(m_mutex, std::try_to_lock);
    for (const auto deadline = std::chrono::steady_clock::now() + patience; !lock.owns_lock(); lock.try_lock()) {
        // With no patience at all, a store that is busy at the first try gives nothing.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::optional<CachedImage> closest;
    for (auto entry = m_resized.entries.lower_bound(FirstKeyOf(id));
         entry != m_resized.entries.end() && std::get<0>(entry->first) == id; ++entry) {
        const CachedImage& cached = entry->second.cached;
        // Only whole pictures count, not parts of a larger render.
        if (cached.image->rect == cached.renderRect && (!closest || distance(cached) < distance(*closest)))
            closest = cached;
    }
    return closest;
}

void ImageStore::StoreResized(const Ticket& item, const IntRect& rect, const CachedImage& image,
                              const std::function<void()>& onOverBudget)
{
    std::unique_lock lock(m_mutex);
    Store(m_resized, m_budgets.resized, item, rect, image);
    const bool overBudget = m_resized.bytes > m_budgets.resized.limit;
    // Released before the callback, which may itself use the store.
    lock.unlock();
    if (overBudget && onOverBudget)
        onOverBudget();
}

void ImageStore::StoreSource(const Ticket& item, const CachedImage& image, bool storeAnyway)
{
    const std::lock_guard lock(m_mutex);
    // A full table turns the source away unless storeAnyway is set; then Store makes room by
    // dropping the oldest.
    if (storeAnyway || m_sources.bytes < m_budgets.source.limit)
        Store(m_sources, m_budgets.source, item, {}, image);
}

void ImageStore::StoreThumbnailSource(const Ticket& item, const CachedImage& image)
{
    const std::lock_guard lock(m_mutex);
    // Scaled images made before this source are dropped, so that the next ones come from it.
    // LoadImage stores its own result after this call, so that one stays.
    if (Store(m_thumbnailSources, m_budgets.thumbnail, item, {}, image))
        m_resized.EraseItem(item.id);
}

std::uint64_t ImageStore::TotalBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_resized.bytes + m_sources.bytes + m_thumbnailSources.bytes;
}

void ImageStore::PruneResized()
{
    std::unique_lock lock(m_mutex);
    // Asked for twice before the first prune began, the second finds nothing to do.
    if (m_resized.bytes <= m_budgets.resized.limit)
        return;
    m_resized.DropOldestItems();
    if (m_resized.bytes <= m_budgets.resized.prunedTo)
        return;
    lock.unlock();

    // Lets the workers and the views have the store for a moment.
    QThread::yieldCurrentThread();
    lock.lock();
    // Works out the ages afresh, since entries may have come, gone or been used while the lock was
    // free.
    m_resized.DropOldestUntil(m_budgets.resized.prunedTo);
    if (m_resized.bytes > m_budgets.resized.prunedTo) {
        m_resized.entries.clear();
        m_resized.bytes = 0;
    }
}

// Takes the lock itself, unlike Store, whose callers must already hold it.
std::optional<CachedImage> ImageStore::Find(Table& table, const Ticket& item, const IntRect& rect)
{
    const std::lock_guard lock(m_mutex);
    const auto entry = table.entries.find(KeyOf(item.id, rect));
    if (entry == table.entries.end() || m_generations[item.id] != item.generation)
        return std::nullopt;
    entry->second.lastUse = ++m_clock;
    return entry->second.cached;
}

bool ImageStore::Store(Table& table, const Budget& budget, const Ticket& item, const IntRect& rect,
                       const CachedImage& image)
{
    // An item outside the library has no id of its own.
    if (item.id == 0 || m_generations[item.id] != item.generation)
        return false;

    // An entry being replaced goes through Erase first, or its bytes would stay in the count.
    if (const auto old = table.entries.find(KeyOf(item.id, rect)); old != table.entries.end())
        table.Erase(old);
    table.entries[KeyOf(item.id, rect)] = {image, ++m_clock};
    table.bytes += table.BytesOf(image);

    // Scaled images are left alone here, as StoreResized reports their excess to its caller
    // instead. In the other tables the new entry has the latest stamp and is the last to go.
    if (&table != &m_resized && table.bytes > budget.limit)
        table.DropOldestUntil(budget.prunedTo);
    return true;
}
