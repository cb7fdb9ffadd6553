#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "look/overlay/SingleLayer.h"

#include <QPixmap>

#include <optional>

/// The files of one overlay share a base name, to which these are appended.
namespace OverlaySuffix {
inline constexpr char Setting[] = ".f1s";
inline constexpr char Thumbnail[] = "_thumb.png";
inline constexpr char JpegThumbnail[] = "_thumb.jpg";
} // namespace OverlaySuffix

/// One overlay of the library: an image, its thumbnail, and a setting file with its name and its layer. For the GUI
/// thread only.
class TextureDef {
public:
    FourCC kind;
    QString imagePath;
    QString thumbnailPath;
    QString settingPath;
    MediaParams parameters;
    bool isUserEntry = false; ///< Only these can be edited or deleted.

    /// In the user's language. Setting one leaves the other languages alone.
    QString Name() const { return parameters.Values().value(Key::SettingName).toString(); }
    QString Category() const { return parameters.Values().value(Key::SettingCategory).toString(); }
    void SetNameAndCategory(const QString& name, const QString& category);

    /// What choosing this overlay puts under the kind's key.
    QString LayerText() const { return GetParamText(parameters, kind); }

    /// The layer as the setting file has it; a blank one if it has none.
    SingleLayer StoredLayer() const;

    /// Read when first asked for; blank when there is no such file.
    QPixmap ThumbnailPixmap() const;

    /// Replaces the setting file, or leaves it as it was.
    [[nodiscard]] bool SaveSetting() const;

private:
    mutable std::optional<QPixmap> m_thumbnail;
};
