#pragma once

// Changes to the user's texture folder. Each one happens as a whole, or fails and leaves the folder as it was. A
// library shows the change after its next load.

#include "look/overlay/TextureDef.h"

#include <QImage>

/// What the user says about an overlay.
struct OverlayDetails {
    QString name;
    QString category;
    BlendMode blendMode = BlendMode::Opacity;
    AutoRotateMode autoRotateMode = AutoRotateMode::Automatic;
};

/// The number in a new overlay's file names, from two draws of 0 to 2^31 - 1: first x (2^31 - 1) + second as a signed
/// 32-bit sum, written in lower-case hexadecimal as its 64-bit two's complement, so that a negative sum has 16 digits.
QString OverlayNameNumber(quint32 first, quint32 second);

/// Whether the file is named as a JPEG, TIFF or PNG; the library would not find any other.
bool IsImportableOverlay(const QString& sourcePath);

/// The layer that a new overlay of this kind starts with.
SingleLayer NewOverlayLayer(FourCC kind, const QString& fileName, const OverlayDetails& details);

/// The entry's layer as `RewriteOverlay` would store it.
SingleLayer EditedOverlayLayer(const TextureDef& entry, const OverlayDetails& details);

/// Copies the image under a name not yet in use and writes its setting file. The thumbnail may be null, and failing to
/// write it does no harm.
[[nodiscard]] std::optional<TextureDef> ImportOverlay(FourCC kind, const QString& sourcePath, const QImage& thumbnail,
                                                      const OverlayDetails& details);

/// Changes the entry and its setting file; whatever else that holds is kept.
[[nodiscard]] bool RewriteOverlay(TextureDef& entry, const OverlayDetails& details);

/// Removes the entry's three files. One that is missing already is no failure.
[[nodiscard]] bool DeleteOverlay(const TextureDef& entry);
