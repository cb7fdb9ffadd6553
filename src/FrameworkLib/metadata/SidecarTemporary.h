#pragma once

#include "ovlib/system/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <memory>

/// The file "<sidecar>.tmp", through which a sidecar is replaced. It also keeps two writers of one sidecar, in this
/// process or in another, one after the other: the second waits up to 5 x 500 ms for the first one's file to go, then
/// tries up to 6 times, 500 ms apart, to take it, and then reads what the first one wrote. A file that a killed write
/// left is taken over after that wait. Links are never followed: a link in place of the sidecar is replaced by it.
class SidecarTemporary {
public:
    /// Nothing, with the reason in `error`, when the file could not be had.
    static std::unique_ptr<SidecarTemporary> Take(const QString& sidecar, QString* error);

    /// Removes the file unless it has become the sidecar.
    ~SidecarTemporary();

    SidecarTemporary(const SidecarTemporary&) = delete;
    SidecarTemporary& operator=(const SidecarTemporary&) = delete;

    /// Gives the old sidecar a name of its own beside it (".unreadable" added, and a number where that is taken), so
    /// that it survives its replacement. That name, or nothing.
    QString SetOldSidecarAside();
    /// Gives the name back, after a replacement that failed.
    void PutBack(const QString& keptName);

    /// Writes `content` to the disk and puts it in the sidecar's place, with the old sidecar's permissions. False, with
    /// the reason in `error` and the old sidecar in place, when that cannot be done.
    bool Replace(const QByteArray& content, QString* error);

private:
    SidecarTemporary() = default;

    FileDescriptor m_folder;
    FileDescriptor m_file; ///< Closed before the folder.
    QByteArray m_sidecarName;
    QByteArray m_name;
    bool m_replaced = false;
};
