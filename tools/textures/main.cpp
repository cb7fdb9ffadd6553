// write_textures <folder>: makes the built-in overlays, each with its image, thumbnail and setting file.

#include "FrameworkLib/params/GeneralFilter.h"
#include "TextureRecipe.h"
#include "look/filter/LookKeys.h"
#include "look/filter/VelumineFilter.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/OverlayThumbnail.h"
#include "look/overlay/TextureDef.h"

#include <QDir>
#include <QGuiApplication>
#include <QtConcurrentMap>

#include <iostream>

namespace {

constexpr char kColorSuffix[] = "_rgb.jpg";
constexpr char kAlphaSuffix[] = "_alpha.jpg";

// One overlay on its way to disk. `base` is the folder and base name, to which each file adds its
// suffix. `imagesWritten` is set by WriteImages on a worker thread and read only once all of them
// are done.
struct Job {
    FourCC kind;
    TextureRecipe recipe;
    QString base;
    bool imagesWritten = false;
};

/// Always in colour, for grey JPEG files are not read.
bool SaveJpeg(const QImage& image, const QString& path)
{
    constexpr int kQuality = 95;
    return image.convertToFormat(QImage::Format_RGB888).save(path, "JPEG", kQuality);
}

// Squeezes the picture into a square rather than cropping it, so the whole frame stays visible.
QImage Shrunk(const QImage& image)
{
    return image.scaled(kOverlayThumbnailSize, kOverlayThumbnailSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void WriteImages(Job& job)
{
    const TextureImages images = job.recipe.make();
    // Stops at the first file that fails and leaves the flag false. A null alpha counts as success
    // and writes no file.
    job.imagesWritten = SaveJpeg(images.color, job.base + kColorSuffix) &&
                        (images.alpha.isNull() || SaveJpeg(images.alpha, job.base + kAlphaSuffix)) &&
                        Shrunk(images.thumbnailSource).save(job.base + OverlaySuffix::Thumbnail);
}

bool WriteSetting(const Job& job)
{
    SingleLayer layer = DefaultOverlayLayer(job.kind);
    layer.enabled = true;
    // Only the file name, without the folder, whereas the setting itself is saved under the full
    // path in `base`.
    layer.fileName = QString(job.recipe.baseName) + kColorSuffix;
    layer.opacity = job.recipe.opacity;
    layer.autoRotateMode = job.recipe.autoRotateMode;

    TextureDef entry;
    entry.kind = job.kind;
    entry.settingPath = job.base + OverlaySuffix::Setting;
    entry.SetNameAndCategory(job.recipe.name, job.recipe.category);
    // The layer is stored as text under the key of its kind, the same key that chose its defaults
    // above.
    entry.parameters.SetValue(job.kind, TextureLayer::ToString(layer));
    return entry.SaveSetting();
}

} // namespace

/// Read by the leak sanitiser in a sanitised build: Qt's offscreen platform never frees its screen.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    // The sanitiser finds this function by its name, which therefore needs C linkage and default
    // visibility. The pattern drops leaks whose stack passes through a module of that name.
    return "leak:libqoffscreen\n";
}

int main(int argc, char** argv)
{
    // Has to come before the application is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // The edge printing needs fonts, but no display.
    const QGuiApplication application(argc, argv);
    // Gives an empty string if there is no such argument, which the check below turns into the
    // usage message.
    const QString folder = QCoreApplication::arguments().value(1);
    if (argc != 2 || folder.isEmpty()) {
        std::cerr << "usage: write_textures <folder>\n";
        return 2;
    }

    QLocale::setDefault(QLocale("en_US")); // The language of the recipes.
    SetFilterFactory(CreateFilter);
    const OwnedGeneralFilter facade = MakeGeneralFilter();
    std::vector<Job> jobs;
    for (const auto& [kind, recipes] : {std::pair{Key::BorderLayer, BorderRecipes()},
                                        {Key::TexturesLayer, DustRecipes()},
                                        {Key::LightLeakLayer, LightLeakRecipes()}}) {
        for (const TextureRecipe& recipe : recipes)
            jobs.push_back({kind, recipe, folder + '/' + recipe.baseName});
    }

    QDir().mkpath(folder);
    // Each call changes only its own job, so no lock is needed, but `jobs` must not grow
    // meanwhile. The call returns when all images are done.
    QtConcurrent::blockingMap(jobs, WriteImages);
    // Settings follow one by one on the main thread, so none is written for an overlay whose
    // images failed. The first failure ends the run with 1, and files already written stay.
    for (const Job& job : jobs) {
        if (!job.imagesWritten || !WriteSetting(job)) {
            std::cerr << qPrintable(job.base) << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
