#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

/// Device pixels per logical pixel, by which pictures are chosen and rendered; 1 while high resolution is switched off.
float DevicePixelRatio();

/// The main window tells its screen's ratio here when it moves. Until then the application's highest ratio holds.
void SetDevicePixelRatio(float ratio);

/// The preference "Enable High DPI". A change applies to pictures loaded from then on.
bool IsHighDPIEnabled();
void SetHighDPIEnabled(bool enabled);

/// The picture of a file or resource; above a ratio of 1 its "@2x" (else "@2X") variant, if there is one.
QPixmap LoadHiDpiPixmap(const QString& path);

/// An icon with a picture each for the normal, hovered and disabled look. Qt derives those that are not given.
QIcon LoadStateIcon(const QString& normal, const QString& active = {}, const QString& disabled = {});

/// The small arrow of panels and docks, brighter when hovered.
QIcon ArrowIcon(Qt::ArrowType direction);

/// The size, in logical pixels, of an icon made from pictures that `LoadHiDpiPixmap` gave.
QSize NaturalIconSize(const QIcon& icon);
