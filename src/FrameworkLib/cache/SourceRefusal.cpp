/*
 * Turns the kind of a refused picture into a translated plural phrase; whatever leaves the switch
 * without a phrase of its own gets the general one about the colour model.
 */
#include "FrameworkLib/cache/SourceRefusal.h"

#include <QCoreApplication>

QString RefusedKindText(RefusedKind kind)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("SourceRefusal", text); };
    switch (kind) {
    case RefusedKind::Greyscale:
        return tr("greyscale images");
    case RefusedKind::Palette:
        return tr("palette images");
    case RefusedKind::Cmyk:
        return tr("CMYK images");
    case RefusedKind::Lab:
        return tr("Lab images");
    case RefusedKind::SeparatePlanes:
        return tr("images stored in separate colour planes");
    case RefusedKind::FloatingPoint:
        return tr("floating-point images");
    case RefusedKind::OtherDepth:
        return tr("images of other than 8 or 16 bits per channel");
    case RefusedKind::DamagedLarge:
        // The limit is filled in after the translation, so a translated text can put %1 where its
        // grammar needs it.
        return tr("damaged files of more than %1 megapixels").arg(kLargestDamagedMegapixels);
    case RefusedKind::OtherColorModel:
    case RefusedKind::None:
        break;
    }
    return tr("images of this colour model");
}
