#include "installer/CopyEngine.h"

#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ranges>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr auto kOpenToGroup = fs::perms(0775);
constexpr auto kSystemFolder = fs::perms(0755);
constexpr auto kWrittenFile = fs::perms(0664);

fs::path NativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

void Check(bool succeeded)
{
    if (!succeeded)
        throw std::system_error(errno, std::generic_category());
}

/// Changes that are taken back unless they are confirmed.
class Transaction {
public:
    explicit Transaction(const InstallPlan& plan) : m_plan(plan) {}

    ~Transaction()
    {
        std::error_code ignored;
        for (const auto& [from, to] : m_renames | std::views::reverse)
            fs::rename(to, from, ignored);
        for (const fs::path& folder : m_workFolders)
            fs::remove_all(folder, ignored);
        for (const fs::path& folder : m_newFolders | std::views::reverse)
            fs::remove(folder, ignored);
    }

    /// Makes the item beside its destination and returns where it is.
    fs::path Stage(const InstallPlan::Item& item)
    {
        const fs::path folder = NativePath(item.destination).parent_path();
        EnsureDirExists(folder);
        const fs::path staged = NewWorkFolder(folder) / "item";

        if (item.source.isEmpty()) {
            if (QString error; !ReplaceFile(QFile::decodeName(staged.c_str()), item.content, &error))
                throw std::runtime_error(error.toStdString());
            HandToUser(staged, kWrittenFile);
            return staged;
        }

        fs::copy(NativePath(item.source), staged, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        HandToUser(staged, kOpenToGroup);
        if (fs::is_directory(fs::symlink_status(staged))) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(staged))
                HandToUser(entry.path(), kOpenToGroup);
        }
        return staged;
    }

    void Remove(const fs::path& path)
    {
        if (fs::exists(fs::symlink_status(path)))
            Rename(path, NewWorkFolder(path.parent_path()) / "old");
    }

    void Rename(const fs::path& from, const fs::path& to)
    {
        fs::rename(from, to);
        m_renames.emplace_back(from, to);
    }

    void Confirm()
    {
        m_renames.clear();
        m_newFolders.clear();
    }

private:
    /// Closed to everybody else, so that nobody can swap a link in while we work there.
    fs::path NewWorkFolder(const fs::path& parent)
    {
        std::string name = parent / ".installing-XXXXXX";
        Check(mkdtemp(name.data()) != nullptr);
        return m_workFolders.emplace_back(name);
    }

    void EnsureDirExists(const fs::path& folder)
    {
        if (fs::exists(folder))
            return;
        EnsureDirExists(folder.parent_path());
        fs::create_directory(folder);
        m_newFolders.push_back(folder);

        // Folders that other programs share, such as "bin", stay the system's.
        if (std::ranges::count(folder, NativePath(CompanyName())) > 0)
            HandToUser(folder, kOpenToGroup);
        else
            fs::permissions(folder, kSystemFolder, fs::perm_options::replace | fs::perm_options::nofollow);
    }

    void HandToUser(const fs::path& path, fs::perms permissions) const
    {
        if (!fs::is_symlink(path))
            fs::permissions(path, permissions, fs::perm_options::replace | fs::perm_options::nofollow);
        if (geteuid() == 0)
            Check(lchown(path.c_str(), m_plan.owner, m_plan.group) == 0);
    }

    const InstallPlan& m_plan;
    std::vector<std::pair<fs::path, fs::path>> m_renames;
    std::vector<fs::path> m_workFolders;
    std::vector<fs::path> m_newFolders;
};

} // namespace

std::optional<InstallFailure> CarryOutPlan(const InstallPlan& plan, const std::function<void(const QString&)>& onItem)
{
    QString current;
    try {
        Transaction transaction(plan);
        std::vector<fs::path> staged;
        for (const InstallPlan::Item& item : plan.items) {
            current = item.destination;
            onItem(QFileInfo(current).fileName());
            staged.push_back(transaction.Stage(item));
        }

        for (const QString& path : plan.obsolete)
            transaction.Remove(NativePath(current = path));
        for (std::size_t i = 0; i < staged.size(); ++i) {
            current = plan.items[i].destination;
            transaction.Remove(NativePath(current));
            transaction.Rename(staged[i], NativePath(current));
        }
        transaction.Confirm();
        return std::nullopt;
    } catch (const std::system_error& error) {
        return InstallFailure{current, QString::fromStdString(error.code().message())};
    } catch (const std::exception& error) {
        return InstallFailure{current, error.what()};
    }
}
