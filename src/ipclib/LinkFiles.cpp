#include "ipclib/LinkFiles.h"

#include "ipclib/InterProcessException.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kFolderName = "com.orvella.velumine7";

std::string EnvironmentPath(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? value : "";
}

std::string FolderPath()
{
    if (const std::string runtime = EnvironmentPath("XDG_RUNTIME_DIR"); !runtime.empty())
        return runtime + '/' + kFolderName;

    const std::string temporary = EnvironmentPath("TMPDIR");
    return (temporary.empty() ? "/tmp" : temporary) + '/' + kFolderName + '-' + std::to_string(geteuid());
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameCharacter(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // namespace

std::string IPCGetSharedMemoryDir()
{
    std::string path = FolderPath();
    mkdir(path.c_str(), S_IRWXU);

    // In a shared temporary folder somebody else may have put a folder or a link here first.
    struct stat status {};
    const bool isOurs = lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
    if (!isOurs || ((status.st_mode & ACCESSPERMS) != S_IRWXU && chmod(path.c_str(), S_IRWXU) != 0))
        throw std::runtime_error("Cannot create directory for shared memory file.");
    return path;
}

const std::string& CheckedLinkName(const std::string& name)
{
    if (name.empty() || !std::ranges::all_of(name, IsNameCharacter))
        throw InterProcessException("IPC cannot create file mapping");
    return name;
}

std::string LinkFilePath(const std::string& name)
{
    return IPCGetSharedMemoryDir() + '/' + CheckedLinkName(name);
}

void RemoveLinkFile(const std::string& name) noexcept
{
    try {
        unlink(LinkFilePath(name).c_str());
    } catch (const std::exception&) {
        // No such folder or name, so no such file.
    }
}

void RemoveNumberedLinkFiles(std::string_view stem) noexcept
{
    try {
        for (const auto& entry : std::filesystem::directory_iterator(IPCGetSharedMemoryDir())) {
            const std::string name = entry.path().filename();
            if (name.starts_with(stem) && std::ranges::all_of(name.substr(stem.size()), IsDigit))
                unlink(entry.path().c_str());
        }
    } catch (const std::exception&) {
        // No folder, so no files.
    }
}
