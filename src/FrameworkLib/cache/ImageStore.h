#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <QSize>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

/// An unrendered image with its selection mask, if it has one. Nobody changes the pixels once they are stored.
struct CachedImage {
    std::shared_ptr<OVImageBuffer> image;
    std::shared_ptr<OVImageBuffer> mask{};
    IntRect renderRect{};  ///< The whole picture at this scale.
    bool fullSize = false; ///< Of a source.
};

/// The media cache's memory: for each item a source, a small source for thumbnails, and scaled images by their
/// rectangle. Each of the three tables has a budget; one that outgrows it loses its oldest entries. The tables of
/// sources are pruned by the thread that stores, the large table of scaled images by `PruneResized`, which its owner
/// runs elsewhere when told that the table has outgrown its budget. Thread-safe.
class ImageStore {
public:
    struct Budget {
        std::uint64_t limit;    ///< Pruning starts above this many bytes...
        std::uint64_t prunedTo; ///< ...and goes on to this many.
    };
    struct Budgets {
        Budget resized{672'399'360, 221'891'788};
        Budget source{1'073'741'824, 354'334'801};
        Budget thumbnail{209'715'200, 69'206'016};
    };

    /// An item as it was when a load began. What is loaded for an item that has been invalidated since is not stored.
    struct Ticket {
        uint id;
        std::uint64_t generation;
    };

    explicit ImageStore(const Budgets& budgets) : m_budgets(budgets) {}

    Ticket TicketFor(uint id);
    void InvalidateItem(uint id);

    std::optional<CachedImage> FindResized(const Ticket& item, const IntRect& rect);
    std::optional<CachedImage> FindSource(const Ticket& item);
    std::optional<CachedImage> FindThumbnailSource(const Ticket& item);

    /// The item's whole-picture image whose width and height add up to most nearly those of `size`. Nothing also when
    /// the store is busy for longer than `patience`.
    std::optional<CachedImage> FindClosest(uint id, QSize size, std::chrono::milliseconds patience) const;

    /// `onOverBudget` is called, after the store, when the table of scaled images has outgrown its budget.
    void StoreResized(const Ticket& item, const IntRect& rect, const CachedImage& image,
                      const std::function<void()>& onOverBudget = {});

    /// Unless `storeAnyway`, only while the table is within its budget.
    void StoreSource(const Ticket& item, const CachedImage& image, bool storeAnyway);

    /// Also drops the item's scaled images, which were made from something worse.
    void StoreThumbnailSource(const Ticket& item, const CachedImage& image);

    /// Only tests call it.
    std::uint64_t TotalBytes() const;

    /// Brings the table of scaled images down to its pruned size, when it has outgrown its budget: first it drops
    /// whole items, two thirds of them, the least recently used first; then, if that was not enough, single images.
    /// The store is free for others between the two.
    void PruneResized();

private:
    using Key = std::tuple<uint, int, int, int, int>; ///< The item, then the edges.

    struct Table {
        struct Entry {
            CachedImage cached;
            std::uint64_t lastUse;
        };
        using Entries = std::map<Key, Entry>;

        std::uint64_t BytesOf(const CachedImage& cached) const;
        Entries::iterator Erase(Entries::iterator entry);
        void EraseItem(uint id);
        void DropOldestItems();
        /// Drops the entries used least recently while the table holds more than `size`.
        void DropOldestUntil(std::uint64_t size);

        Entries entries;
        std::uint64_t bytes = 0;
        bool countsMasks = true; ///< The scaled images are counted without their masks.
    };

    std::optional<CachedImage> Find(Table& table, const Ticket& item, const IntRect& rect);
    /// Prunes the table by its budget, unless it is the table of scaled images.
    bool Store(Table& table, const Budget& budget, const Ticket& item, const IntRect& rect, const CachedImage& image);

    const Budgets m_budgets;
    mutable std::mutex m_mutex;
    Table m_resized{.entries = {}, .bytes = 0, .countsMasks = false}, m_sources, m_thumbnailSources;
    std::map<uint, std::uint64_t> m_generations;
    std::uint64_t m_clock = 0; ///< Counts uses.
};
