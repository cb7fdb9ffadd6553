#pragma once

#include "look/overlay/SingleLayer.h"
#include "ovlib/system/FourCC.h"

// The three kinds of overlay go by the keys of their layers: `Key::BorderLayer`, `Key::TexturesLayer` and
// `Key::LightLeakLayer`.

/// What the kind's setting files carry as their filter name; empty for any other key.
QString OverlayKindName(FourCC kind);

/// The layer as the kind's parameter is registered.
SingleLayer DefaultOverlayLayer(FourCC kind);

/// Counts an event, such as "TextureImported", separately for each kind.
void CountOverlayUsage(FourCC kind, const QString& event);
