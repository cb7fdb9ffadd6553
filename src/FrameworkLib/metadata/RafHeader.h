#pragma once

#include <QSize>
#include <QString>

/// The size of a Fujifilm raw image as its header gives it (the metadata gives the preview's); empty for other files.
QSize ReadRafPixelSize(const QString& path);
