/*
 * Fills and reads the table of metadata fields, from which MediaItem learns which keys it accepts
 * and what an unset field reads as. MediaItem::SetValue takes an invalid default for a sign that
 * the key is no field, so a field registered without a valid default could not be set.
 */
#include "FrameworkLib/library/MetaDataFields.h"

MetaDataFieldRegistry& MetaDataFieldRegistry::Instance()
{
    static MetaDataFieldRegistry registry;
    return registry;
}

QMap<int, MetaDataField> MetaDataFieldRegistry::ColumnFields(int itemTypeMask) const
{
    QMap<int, MetaDataField> fields;
    for (auto field = cbegin(); field != cend(); ++field) {
        if (!field->column.isEmpty() && (field->itemTypeMask & itemTypeMask) != 0)
            fields.insert(field.key(), *field);
    }
    return fields;
}

void RegisterMetaDataField(MetaDataFieldRegistry& registry, int id, int typeCode, const QVariant& defaultValue,
                           int itemTypeMask, const QString& column)
{
    registry.insert(id, {typeCode, defaultValue, column, itemTypeMask});
}

QVariant MetaDataFieldDefault(const MetaDataFieldRegistry& registry, int id)
{
    const auto field = registry.constFind(id);
    return field != registry.cend() ? field->defaultValue : QVariant();
}

void RegisterImageBrowserFields(MetaDataFieldRegistry& registry)
{
    using namespace Field;
    constexpr int kImages = 1;
    const auto add = [&](FourCC id, const QVariant& defaultValue, const char* column) {
        // The type code comes from the default, so the form of the literal matters: 0 registers an
        // Int, 0.0 a Double.
        RegisterMetaDataField(registry, static_cast<int>(id.Value()), defaultValue.userType(), defaultValue, kImages,
                              column);
    };
    add(CameraMake, QString(""), "CameraMake");
    add(CameraModel, QString(""), "CameraModel");
    add(StarRating, 0, "StarRating");
    add(LensModel, QString(""), "LensModel");
    add(FocalLength, 0.0, "FocalLength");
    add(FocalLength35mm, 0.0, "FocalLength35mm");
    add(ColorLabel, QString(""), "ColorLabel");
    add(PickFlag, 0, "PickFlag");
    // Without a column, ColumnFields leaves it out, though items can still hold it.
    add(Orientation, 0, "");
}
