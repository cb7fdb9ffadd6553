#include "FrameworkLib/library/MetaDataFields.h"

#include <QMap>

QVariant MetaDataFieldDefault(FourCC key)
{
    using namespace Field;
    static const QMap<FourCC, QVariant> defaults{
        {CameraMake, ""}, {CameraModel, ""}, {LensModel, ""},    {ColorLabel, ""},       {StarRating, 0},
        {PickFlag, 0},    {Orientation, 0},  {FocalLength, 0.0}, {FocalLength35mm, 0.0},
    };
    return defaults.value(key);
}
