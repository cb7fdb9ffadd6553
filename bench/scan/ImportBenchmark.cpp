// An import of a deep tree of folders, over a plain walk of the same tree by `QDirIterator`: what the importer adds
// to reading the folders, for each folder of the tree.

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/scan/Importer.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

/// A chain of `depth` folders, each holding a file of another type, with one photograph at its bottom. Returns the
/// top folder.
QString MakeChain(const QTemporaryDir& root, int depth)
{
    QString folder = root.filePath("top");
    for (int level = 0; level < depth; ++level) {
        QDir().mkpath(folder);
        QFile(folder + "/notes.txt").open(QIODevice::WriteOnly);
        if (level + 1 < depth)
            folder += "/f";
    }
    QFile(folder + "/a.jpg").open(QIODevice::WriteOnly);
    return root.filePath("top");
}

qsizetype WalkedEntries(const QString& top)
{
    qsizetype count = 0;
    for (QDirIterator entries(top, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         entries.hasNext(); entries.next())
        ++count;
    return count;
}

void ImportDeepTree(benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    const QTemporaryDir root;
    const QString top = MakeChain(root, depth);
    Importer importer(*DBManager::Instance());

    QElapsedTimer timer;
    double own = 0;
    double reference = 0;
    for ([[maybe_unused]] auto pass : state) {
        timer.start();
        const Importer::Result imported = importer.ImportFiles({top});
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        timer.start();
        const qsizetype walked = WalkedEntries(top);
        reference += static_cast<double>(timer.nsecsElapsed()) / 1e9;
        if (imported.added.size() != 1 || !imported.unread.isEmpty() || walked != 2 * depth) {
            state.SkipWithError("the import or the walk missed a part of the tree");
            return;
        }
        for (const MediaItemPtr& item : imported.added)
            DBManager::Instance()->RemoveItem(item);
        own += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["folders"] = depth;
    state.counters["over_walk"] = own / reference;
}

BENCHMARK(ImportDeepTree)->Arg(50)->Arg(400)->Arg(1500)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
