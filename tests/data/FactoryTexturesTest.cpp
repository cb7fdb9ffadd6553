/*
 * Loads the overlay library of each kind in kKinds from the installed files and checks it from two
 * sides. The first test walks the entries: each must be found by its file name, have a similar one
 * and have readable pictures. The second starts from the names that the default layers and factory
 * looks store, and looks those up.
 */
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PresetRoots.h"
#include "look/filter/LookKeys.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/OverlayThumbnail.h"
#include "look/overlay/TextureLibrary.h"
#include "support/LookTest.h"

#include <QFile>

namespace {

using FactoryTexturesTest = LookTest;

constexpr FourCC kKinds[] = {Key::BorderLayer, Key::LightLeakLayer, Key::TexturesLayer};

TEST_F(FactoryTexturesTest, EveryOverlayIsReadableAndHasASimilarOne)
{
    ParkMillerRandom random(1);
    for (const FourCC kind : kKinds) {
        TextureLibrary library(kind);
        library.Load();
        EXPECT_GE(library.Entries().size(), 8U);
        for (const TextureDef& entry : library.Entries()) {
            SCOPED_TRACE(qPrintable(entry.Name()));
            // Compared by address, so of two entries that share a file name, one fails here.
            EXPECT_EQ(library.FindByFileName(entry.StoredLayer().fileName), &entry);
            EXPECT_TRUE(library.PickSimilar(entry, random));
            EXPECT_TRUE(QFile::exists(entry.thumbnailPath));
            EXPECT_FALSE(MakeOverlayThumbnail(entry.imagePath).isNull());
            if (kind == Key::BorderLayer) {
                // "a_rgb.jpg" leads to "a_alpha.jpg"; a path without "_rgb.jpg" stays as it is.
                const QImage alpha = MakeOverlayThumbnail(QString(entry.imagePath).replace("_rgb.jpg", "_alpha.jpg"));
                EXPECT_EQ(alpha.pixelColor(50, 50), QColor(Qt::black));
            }
        }
    }
}

TEST_F(FactoryTexturesTest, TheDefaultsAndTheLooksNameOverlaysOfTheRightKind)
{
    const PresetRoots roots = PresetRoots::Current();
    for (const FourCC kind : kKinds) {
        TextureLibrary library(kind);
        library.Load();
        EXPECT_TRUE(library.FindByFileName(DefaultOverlayLayer(kind).fileName));
        for (const SettingEntry& file : roots.ListFactoryFiles()) {
            MediaParams look;
            // An unreadable look ends the whole test, while a missing overlay is only recorded.
            ASSERT_TRUE(LoadSettingFile(roots.FilePath(file), look));
            EXPECT_TRUE(library.FindByFileName(TextureLayer::Parse(GetParamText(look, kind)).fileName))
                << qPrintable(file.path);
        }
    }
}

} // namespace
