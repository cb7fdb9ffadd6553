#include "psfilterlib/BundleFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

/// A library that every Qt program has loaded, copied to `path` so that loading it there gives a handle of its own.
void* LoadCopyAt(const QString& path)
{
    Dl_info found{};
    void* zlib = dlopen("libz.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!zlib || !dladdr(dlsym(zlib, "zlibVersion"), &found))
        return nullptr;
    QDir().mkpath(QFileInfo(path).path());
    if (!QFile::copy(QString::fromLocal8Bit(found.dli_fname), path))
        return nullptr;
    return dlopen(qPrintable(path), RTLD_NOW | RTLD_LOCAL);
}

TEST(BundleFolder, IsTheFolderAboveTheOneThatHoldsThePlugIn)
{
    const QTemporaryDir root;
    void* plugIn = LoadCopyAt(root.filePath("plug-ins/Orvella/Velumine 7/hostfilter.so"));
    ASSERT_NE(plugIn, nullptr);
    EXPECT_EQ(GetFolderContainingBundle(plugIn), QUrl::fromLocalFile(root.filePath("plug-ins/Orvella") + '/'));
    dlclose(plugIn);

    EXPECT_TRUE(GetFolderContainingBundle(nullptr).isEmpty());
    // The program itself has no file name in the loader's list.
    EXPECT_TRUE(GetFolderContainingBundle(dlopen(nullptr, RTLD_NOW)).isEmpty());
}

} // namespace
