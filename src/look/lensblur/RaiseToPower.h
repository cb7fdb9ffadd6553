#pragma once

#include "look/lensblur/FloatPlane.h"

/// Raises every sample to a power, to move between linear light and gamma-encoded values. Negative samples become 0.
void RaiseToPower(FloatPlane& plane, float exponent);
