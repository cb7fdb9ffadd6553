#pragma once

// The application's requests for the host's colour services.

#include "ipclib/Protocol.h"

class HostCall;

/// Runs the host's colour picker, with the plug-in's window out of its way. A colour chosen as HSB, Lab, HSL or XYZ
/// comes back as RGB.
msgPickColor ProcessPickColor(const HostCall& call, const msgPickColor& request);

msgConvertColor ProcessConvertColor(const HostCall& call, const msgConvertColor& request);

/// These two answer 0, or an error with the buffers untouched.
int ProcessConvertByteImageColorSpace(const HostCall& call, const msgConvertByteImageColorSpace& request);
int ProcessColorCorrect(const HostCall& call, const msgColorCorrect& request);
