/*
 * Ties an overlay's setting file and thumbnail to its parameters, through which the name, category
 * and stored layer are read and written.
 */
#include "look/overlay/TextureDef.h"

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/OverlayThumbnail.h"

#include <QImageReader>

void TextureDef::SetNameAndCategory(const QString& name, const QString& category)
{
    // The header is set as a whole, so the present description is passed along to keep it.
    SetSettingHeader(parameters, {name, category, parameters.Values().value(Key::SettingDescription).toString()});
}

SingleLayer TextureDef::StoredLayer() const
{
    return TextureLayer::Parse(parameters.Values().value(kind).toString());
}

QPixmap TextureDef::ThumbnailPixmap() const
{
    if (!m_thumbnail) {
        QImageReader reader(thumbnailPath);
        // The content decides the format, whatever the file's suffix says.
        reader.setDecideFormatFromContent(true);
        QPixmap picture = QPixmap::fromImageReader(&reader);
        if (picture.isNull()) {
            picture = QPixmap(kOverlayThumbnailSize, kOverlayThumbnailSize);
            picture.fill(Qt::transparent);
        }
        // The finished picture is kept, blank or not, so a later change of `thumbnailPath` does
        // not show.
        m_thumbnail = CompositeOnCheckerboard(picture);
    }
    return *m_thumbnail;
}

bool TextureDef::SaveSetting() const
{
    return SaveSettingFile(parameters, settingPath, OverlayKindName(kind));
}
