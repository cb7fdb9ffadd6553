#pragma once

#include "UILib/widgets/controls/BaseImageSelector.h"

/// Picks the shape of the lens blur's aperture.
class KernelControl final : public BaseImageSelector {
    Q_OBJECT

public:
    using BaseImageSelector::BaseImageSelector;

    QStringList GetImageNames() const override;

    /// The bare shape, whatever the other aperture controls say; null for a name that is not built in.
    std::shared_ptr<OVImageBuffer> ImageForName(const QString& name) const override;

    QString DisplayName(const QString& name) const override;
};
