#include "psfilterlib/BundleFolder.h"

#include <QStringList>

#include <dlfcn.h>
#include <link.h>

QUrl GetFolderContainingBundle(void* library)
{
    link_map* loaded = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &loaded) != 0 || !loaded || !loaded->l_name)
        return {};
    const QString executable = QString::fromLocal8Bit(loaded->l_name);
    if (!executable.startsWith('/'))
        return {};

    // Off come the shared object and the bundle's own folder; what stays must still name a folder.
    QStringList components = executable.split('/');
    constexpr int kRemoved = 2;
    if (components.size() <= kRemoved + 1)
        return {};
    components.erase(components.end() - kRemoved, components.end());
    return QUrl::fromLocalFile(components.join('/') + '/');
}
