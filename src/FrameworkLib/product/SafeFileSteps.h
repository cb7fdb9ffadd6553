#pragma once

#include "FrameworkLib/product/SafeFile.h"
#include "ovlib/system/FileDescriptor.h"

#include <optional>
#include <span>
#include <string_view>

#include <sys/stat.h>

// The steps by which `ReplaceFile` writes a file beside the old one and puts it in its place, for a writer whose
// temporary file has a name and a protocol of its own. Everything is reached relative to the open folder, and never
// through a link that lies in the way.

/// The folder at `path`, opened for reaching its entries. Not open, with `errno` set, when it cannot be opened.
FileDescriptor OpenFolder(const QString& path);

/// Whether `name` in `folder` is the open `file` itself, not a link to it or another file put there meanwhile.
bool NameLeadsTo(int folder, const char* name, int file);

/// Marks the open `file`, found under `name` in `folder`, as being written by this writer alone: a running write holds
/// its file locked, and one whose writer was killed holds nothing. False, with `errno` EWOULDBLOCK, when another writer
/// holds it, or when the name no longer leads to it once it is held, because another writer or a sweep has taken it
/// away. `status`, when given, receives what the file is.
bool HoldAsWriter(int folder, const char* name, int file, struct stat* status = nullptr);

/// Writes `pieces` to the new `file`, gives it `permissions` where the file it replaces has them, and brings it to the
/// disk: before that it must not take the old file's place, or a power cut could leave an empty file under the name.
bool StoreContent(int file, std::span<const std::string_view> pieces, std::optional<mode_t> permissions,
                  FileWriteError* error);

/// The same for content that is made as it is handed over; false, with ECANCELED, where `make` gives up.
bool StoreMadeContent(int file, const ContentMaker& make, std::optional<mode_t> permissions, FileWriteError* error);

/// Renames `temporary` over `target`, both in `folder`, and brings the folder to the disk, without which the rename
/// does not last. A file system that cannot flush a folder has replaced the file all the same.
bool RenameIntoPlace(int folder, const char* temporary, const char* target, FileWriteError* error);
