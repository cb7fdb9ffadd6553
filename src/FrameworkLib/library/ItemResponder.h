#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QObject>

#include <mutex>

struct ItemChange {
    ChangeKind kind;
    MediaItemPtr item;

    auto operator<=>(const ItemChange&) const = default;
};

/// A mailbox for change notices. It is registered with the dispatcher for as long as it lives. Thread-safe.
class ItemResponder : public QObject {
    Q_OBJECT

public:
    explicit ItemResponder(std::initializer_list<ChangeKind> kinds);
    ~ItemResponder() override;

    bool HasNewItems() const;

    /// Empties the mailbox; the notices come in the order of their delivery.
    QList<ItemChange> TakeItems();
    void ClearItems() { TakeItems(); }

signals:
    /// Emitted on the dispatcher's thread, so it reaches the slots of other objects through their event loop.
    void NewItems();

private:
    friend class ItemDispatcher;
    void AddItems(const QList<ItemChange>& batch);

    const QList<ChangeKind> m_kinds;
    mutable std::mutex m_mutex;
    QList<ItemChange> m_mailbox;
};
