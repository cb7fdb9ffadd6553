#pragma once

// All that the application needs of raw development.

#include "raw/develop/RawLibraryFacts.h"

/// Makes camera raw and DNG files readable through CreateImageIO2ForPath. `lookup` may be empty.
void RegisterRawReader(const RawLibraryLookup& lookup = {});

/// Allows full develops to run in tiles on the render threads. Off until it is switched on at start-up.
void SetRawPipelineEnabled(bool enabled);
bool IsRawPipelineEnabled();
