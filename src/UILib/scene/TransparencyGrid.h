#pragma once

#include <QBrush>
#include <QImage>

/// The checkerboard that shows through transparent pictures.
inline QBrush TransparencyGridBrush()
{
    static const QImage tile(":/icons/transparencygrid.png");
    return {tile};
}
