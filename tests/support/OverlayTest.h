#pragma once

#include "FrameworkLib/product/Folders.h"
#include "look/filter/LookKeys.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/TextureDef.h"
#include "look/overlay/TextureFolders.h"
#include "support/Files.h"
#include "support/LookTest.h"

#include <QDir>
#include <QImage>

/// A fixture whose two texture folders start empty. Link `look_overlay`.
class OverlayTest : public LookTest {
protected:
    OverlayTest()
    {
        QDir().mkpath(HomePath("share/" + ProductSubpath() + "/Textures"));
        OverrideSystemAppSupportFolder(HomePath("share"));
    }
    ~OverlayTest() override { OverrideSystemAppSupportFolder({}); }

    /// Writes a picture of one colour, which has alpha if the colour does, and returns its path.
    static QString WritePicture(const QString& path, const QColor& color = Qt::red)
    {
        QImage image(60, 40, color.alpha() < 255 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    /// Writes "<name>.png" and its setting file, and returns the layer text in that.
    static QString AddOverlay(const QString& folder, FourCC kind, const QString& name, const QString& category = "Any")
    {
        SingleLayer layer = DefaultOverlayLayer(kind);
        layer.enabled = true;
        layer.fileName = name + ".png";
        WritePicture(folder + layer.fileName);

        TextureDef entry;
        entry.kind = kind;
        entry.settingPath = folder + name + OverlaySuffix::Setting;
        entry.SetNameAndCategory(name, category);
        entry.parameters.SetValue(kind, TextureLayer::ToString(layer));
        EXPECT_TRUE(entry.SaveSetting());
        return entry.LayerText();
    }

    static QStringList UserFiles() { return QDir(GetUserTextureFolder()).entryList(QDir::Files | QDir::Hidden); }
};
