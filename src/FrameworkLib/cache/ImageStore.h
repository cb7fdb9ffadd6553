#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <QSize>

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
/// rectangle. Each of the three tables has a budget; one that outgrows it loses its oldest entries. Thread-safe.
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

    /// The item's whole-picture image whose width and height add up to most nearly those of `size`.
    std::optional<CachedImage> FindClosest(uint id, QSize size) const;

    void StoreResized(const Ticket& item, const IntRect& rect, const CachedImage& image);
    void StoreSource(const Ticket& item, const CachedImage& image);

    /// Also drops the item's scaled images, which were made from something worse.
    void StoreThumbnailSource(const Ticket& item, const CachedImage& image);

    std::uint64_t TotalBytes() const;

private:
    using Key = std::tuple<uint, int, int, int, int>; ///< The item, then the edges.

    struct Table {
        struct Entry {
            CachedImage cached;
            std::uint64_t lastUse;
        };
        using Entries = std::map<Key, Entry>;

        Entries::iterator Erase(Entries::iterator entry);
        void EraseItem(uint id);
        void DropOldestItems();
        void DropOldestUntil(std::uint64_t size);

        Entries entries;
        std::uint64_t bytes = 0;
    };

    std::optional<CachedImage> Find(Table& table, const Ticket& item, const IntRect& rect);
    bool Store(Table& table, const Budget& budget, const Ticket& item, const IntRect& rect, const CachedImage& image);

    const Budgets m_budgets;
    mutable std::mutex m_mutex;
    Table m_resized, m_sources, m_thumbnailSources;
    std::map<uint, std::uint64_t> m_generations;
    std::uint64_t m_clock = 0; ///< Counts uses.
};
