#pragma once

#include "FrameworkLib/imageio/ImageResults.h"
#include "ovlib/system/OVResult.h"

#include <QString>

/// A source file holds a kind of picture that is not opened.
class SourceRefusal : public RenderException {
public:
    explicit SourceRefusal(RefusedKind kind) : kind(kind) {}

    const RefusedKind kind;
};

/// The kind in the plural, for a sentence such as "%1 are not supported": "CMYK images".
QString RefusedKindText(RefusedKind kind);
