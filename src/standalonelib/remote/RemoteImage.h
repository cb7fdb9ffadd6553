#pragma once

#include "ipclib/ProxyBase.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/system/Progress.h"

/// What the plug-in has said about the layer. The default is "no image".
struct HostImageDescription {
    int bytesPerChannel = 0;
    bool hasMask = false;
    bool hasSelection = false;
    QString documentName;
    IntRect imageRect;
    IntRect maskRect;
    PixelOrganization organization{ColorModel::Data, 0};

    /// "No image" for a record that describes none that we can render.
    static HostImageDescription From(const msgSendOneImage& message);

    bool IsValid() const { return bytesPerChannel != 0; }
};

/// The image editor's layer at the other end of the link: fetched once, when it is first wanted, and written back.
class RemoteImage {
public:
    /// `onCancelledInHost` is called on the reading thread.
    RemoteImage(ProxyBase& link, std::function<void()> onCancelledInHost);

    /// Any thread.
    HostImageDescription Description() const;

    /// Takes the description of a new run, with the profile that it names.
    void Describe(const msgSendOneImage& message);

    /// Takes that of a second run on an empty layer: the input is transparent from now on, and the mask moves.
    void DescribeEmptyLayer(const msgSendOneImage& message);

    /// Any thread. Null without a description and, for good, once the read has failed or was cancelled.
    std::shared_ptr<OVImageBuffer> GetInputImage();
    OVResult InputResult() const { return m_inputResult.load(); }

    /// Any thread. Null without a mask; fully selected when the plug-in will not give it.
    std::shared_ptr<OVImageBuffer> GetMaskImage();

    /// Sends the pixels and serves the link until the plug-in has taken them all. For the serving thread.
    OVResult WriteOutputPixels(const OVImageBuffer& image, const AbortTester& abort);

private:
    template <typename Request, typename Ask>
    OVResult ReadInBlocks(OVImageBuffer& image, const char* bufferName, Request request, Ask ask);

    OVResult ReadInputPixels(OVImageBuffer& image);
    /// One write of all of `image`, acknowledged by the plug-in.
    OVResult SendOutput(const OVImageBuffer& image);

    ProxyBase& m_link;
    std::function<void()> m_onCancelledInHost;
    IPCMemoryBuffer m_outData;
    std::optional<int> m_acknowledgement;

    mutable std::mutex m_descriptionMutex;
    HostImageDescription m_description;

    std::mutex m_readMutex; ///< Held for a whole read.
    std::shared_ptr<OVImageBuffer> m_input;
    std::shared_ptr<OVImageBuffer> m_mask;
    std::atomic<int> m_inputResult = OVResult::Success;
};
