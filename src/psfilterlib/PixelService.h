#pragma once

#include "ipclib/IPCMemoryBuffer.h"
#include "ipclib/Protocol.h"
#include "psfilterlib/OVCopyMask.h"

class HostCall;

/// Moves blocks between the application's shared buffers and the host's document. A block that does not fit its
/// buffer, or is not laid out as the layer is, is refused and touches nothing.
class PixelService {
public:
    /// These two answer with the host's result. Each within a call of the host, whose document it reads or writes.
    int ReadInputPixels(const HostCall& call, const msgReadScaledInputPixels& request);
    int WriteOutputPixels(const HostCall& call, const msgWriteOutputPixels& request);

    /// Answers whether the block was written.
    bool ReadMaskPixels(const msgReadScaledMaskPixels& request, const WholeMask& mask);

private:
    std::optional<IPCMemoryBuffer> m_input;
    std::optional<IPCMemoryBuffer> m_output;
    std::optional<IPCMemoryBuffer> m_mask;
};
