#pragma once

#include <string>
#include <string_view>

/// Selects the constructor that makes a shared object and owns it.
struct Create_Only {};

/// Selects the constructor that opens a shared object which the other process has made.
struct Open_Only {};

/// The folder of the link's files, made on demand. It is private to this user, or the call throws.
std::string IPCGetSharedMemoryDir();

/// Returns `name`, which may have come from the peer, if it holds only letters, digits and "_"; throws otherwise.
const std::string& CheckedLinkName(const std::string& name);

/// The path of a link file. Throws for a name that CheckedLinkName refuses.
std::string LinkFilePath(const std::string& name);

/// Deletes a link file; failures are ignored.
void RemoveLinkFile(const std::string& name) noexcept;

/// Deletes the link files named `stem` followed by a counter; failures are ignored.
void RemoveNumberedLinkFiles(std::string_view stem) noexcept;
