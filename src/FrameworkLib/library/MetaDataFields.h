#pragma once

#include "ovlib/system/FourCC.h"

#include <QMap>
#include <QString>
#include <QVariant>

/// What an item knows of its file, apart from the look.
namespace Field {
inline constexpr FourCC CameraMake{"exif"};
inline constexpr FourCC CameraModel{"exig"};
inline constexpr FourCC StarRating{"exih"};
inline constexpr FourCC LensModel{"exii"};
inline constexpr FourCC FocalLength35mm{"exij"};
inline constexpr FourCC FocalLength{"exik"};
inline constexpr FourCC ColorLabel{"exil"};
inline constexpr FourCC PickFlag{"exim"};
inline constexpr FourCC Orientation{"exin"}; ///< The Exif code; 0 for none.
} // namespace Field

/// One value that items may carry beside their look.
struct MetaDataField {
    int typeCode = QVariant::Invalid; ///< The QVariant type of the value: QVariant::Int, Double or String.
    QVariant defaultValue;            ///< What an item that does not hold the field reads.
    QString column;                   ///< The field's column in the library's table; empty when it has none.
    int itemTypeMask = 0;             ///< The item types that carry it in that table, as bits of `ItemType`.
};

/// The fields that items may carry, by their four-character ids. The program's one registry is filled at start-up,
/// before any item is read, and only read afterwards, without a lock.
class MetaDataFieldRegistry : public QMap<int, MetaDataField> {
public:
    /// The process-wide registry, empty until it is filled.
    static MetaDataFieldRegistry& Instance();

    /// The fields with a column that items of one of the types of `itemTypeMask` carry.
    QMap<int, MetaDataField> ColumnFields(int itemTypeMask) const;
};

/// Enters the field under its id, replacing a field of the same id.
void RegisterMetaDataField(MetaDataFieldRegistry& registry, int id, int typeCode, const QVariant& defaultValue,
                           int itemTypeMask, const QString& column);

/// Invalid when no field has that id.
QVariant MetaDataFieldDefault(const MetaDataFieldRegistry& registry, int id);

/// The same in the program's registry.
inline QVariant MetaDataFieldDefault(FourCC key)
{
    return MetaDataFieldDefault(MetaDataFieldRegistry::Instance(), static_cast<int>(key.Value()));
}

/// Registers the fields that the image browser shows and the metadata reader fills: camera, lens, rating, colour
/// label, pick flag and orientation.
void RegisterImageBrowserFields(MetaDataFieldRegistry& registry);
