#pragma once

// The application's requests for the host's colour services.

#include "ipclib/Protocol.h"

/// Runs the host's colour picker. The colour comes back as RGB, CMYK or gray.
msgPickColor ProcessPickColor(const msgPickColor& request);

msgConvertColor ProcessConvertColor(const msgConvertColor& request);

/// These two answer 0, or an error with the buffers untouched.
int ProcessConvertByteImageColorSpace(const msgConvertByteImageColorSpace& request);
int ProcessColorCorrect(const msgColorCorrect& request);
