#pragma once

// The application's requests for the host's colour services.

#include "ipclib/Protocol.h"

/// Runs the host's colour picker, with the plug-in's window out of its way. A colour chosen as HSB, Lab, HSL or XYZ
/// comes back as RGB.
msgPickColor ProcessPickColor(const msgPickColor& request);

msgConvertColor ProcessConvertColor(const msgConvertColor& request);

/// These two answer 0, or an error with the buffers untouched.
int ProcessConvertByteImageColorSpace(const msgConvertByteImageColorSpace& request);
int ProcessColorCorrect(const msgColorCorrect& request);
