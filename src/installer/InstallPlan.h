#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>
#include <vector>

/// Everything that an installation changes outside the user's own folders. It is drawn up with the user's rights and
/// carried out by a process that may have more, which takes from it only the folders chosen and the paths to change,
/// and admits those only when they are this product's own (`AdmitPlan`).
struct InstallPlan {
    struct Item {
        QString source; ///< A file or folder to copy; empty for a file with `content`.
        QString destination;
        QByteArray content{};
        int host = kEveryHost; ///< The index of the plug-in folder that it is installed for.
    };

    /// What is installed whichever hosts are chosen.
    static constexpr int kEveryHost = -1;

    QString prefix;            ///< The program goes into "bin" below it, its support files into "share".
    QStringList plugInFolders; ///< The selected hosts' plug-in folders.
    std::vector<Item> items;   ///< What every host shares, then each host's, in the order of their folders.
    QStringList obsolete;      ///< Older copies of the plug-ins, to remove.

    /// The plug-in folder, by index, that an older copy lies below.
    int HostOf(const QString& obsoletePath) const;

    /// Whether this process may not write where the plan does.
    bool NeedsRights() const;

    /// The folders and the paths; sources and contents stay behind.
    QByteArray ToJson() const;

    /// None for a text that is no plan, or names a path that is not absolute and plain.
    static std::optional<InstallPlan> FromJson(const QByteArray& text);
};
