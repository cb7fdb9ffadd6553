#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QObject>

#include <shared_mutex>

struct ItemChange {
    ChangeKind kind;
    MediaItemPtr item;

    auto operator<=>(const ItemChange&) const = default;
};

/// The bits of the kinds, for a change mask.
constexpr int ChangeMask(std::initializer_list<ChangeKind> kinds)
{
    int mask = 0;
    for (const ChangeKind kind : kinds)
        mask |= static_cast<int>(kind);
    return mask;
}

/// A mailbox for change notices, which the dispatcher fills once it has been registered there
/// (`ItemDispatcher::AddResponder`). The dispatcher holds it from then on. Thread-safe.
class ItemResponder : public QObject {
    Q_OBJECT

public:
    /// Takes the notices whose kind has a bit in the mask; -1 takes all.
    explicit ItemResponder(int changeMask = -1) : m_changeMask(changeMask) {}

    /// Set before the responder is registered.
    void SetChangeMask(int mask) { m_changeMask = mask; }

    /// Whether the mailbox held notices when it was last announced, and has not been emptied since.
    bool HasNewItems() const { return m_hasNewItems; }

    /// Empties the mailbox; the notices come in the order of their delivery, a notice delivered twice twice.
    QList<ItemChange> TakeItems();
    void ClearItems();

    /// Keeps those of the notices that the mask takes. Called by the dispatcher, on its thread.
    void AddItems(const QList<ItemChange>& batch);

public slots:
    /// Announces the mailbox, after each of the dispatcher's deliveries, on the responder's own thread.
    void SetNewItemFlag();

signals:
    /// Emitted on the responder's own thread after every delivery, also when the mailbox stayed empty.
    void NewItems();

protected:
    virtual void NotifyNewItems() { emit NewItems(); }

private:
    std::atomic<int> m_changeMask;
    std::atomic<bool> m_hasNewItems = false;
    mutable std::shared_mutex m_lock; ///< Guards the mailbox.
    QList<ItemChange> m_mailbox;
};
