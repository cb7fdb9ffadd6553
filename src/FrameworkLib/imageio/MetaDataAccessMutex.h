#pragma once

#include <QRecursiveMutex>
#include <QString>

#include <memory>

/// The lock around changes to the metadata library's registry of XMP namespaces, which its XMP parser also takes while
/// it works. One serves the whole process; whoever uses metadata keeps a share of it, so that it outlives them all.
struct MetaDataAccessMutex {
    QRecursiveMutex mutex;
    QString name; ///< Always empty.

    /// The one of the process, made at the first call.
    static const std::shared_ptr<MetaDataAccessMutex>& Instance();
};
