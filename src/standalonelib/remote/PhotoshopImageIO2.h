#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

class RemoteHostAdapter;

/// Reads and writes the image that the image editor has handed over, as if it were a file. Sizes asked for are
/// ignored: there is only the whole image.
class PhotoshopImageIO2 : public ImageIO2 {
public:
    /// Every operation fails in a run that is not the plug-in's.
    PhotoshopImageIO2();

    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int, const AbortTester*,
                                    bool) override;
    ReadImageResult ReadMaskScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int, const AbortTester*) override;
    ReadImageResult ReadImageSize(Vector2<int>& out, bool) override;
    bool HasMask() const override;
    WriteImageResult WriteImage(const OVImageBuffer& image, const QString&, const QString&,
                                const AbortTester*) override;

private:
    RemoteHostAdapter* m_host;
};
