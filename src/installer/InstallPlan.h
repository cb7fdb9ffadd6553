#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

/// Everything that an installation changes outside the user's own folders. It is drawn up with the user's rights and
/// carried out by a process that may have more.
struct InstallPlan {
    struct Item {
        QString source; ///< A file or folder to copy; empty for a file with `content`.
        QString destination;
        QByteArray content{};
    };

    std::vector<Item> items;
    QStringList obsolete; ///< Older copies to remove.
    uint owner = 0;
    uint group = 0;

    /// Whether this process may not write where the plan does.
    bool NeedsRights() const;

    QByteArray ToJson() const;

    /// None for a text that is no plan, or names a path that is not absolute and plain.
    static std::optional<InstallPlan> FromJson(const QByteArray& text);
};
