#pragma once

#include "UILib/widgets/controls/BaseImageSelector.h"

/// Picks the shape of the lens blur's aperture.
class KernelControl final : public BaseImageSelector {
    Q_OBJECT

public:
    using BaseImageSelector::BaseImageSelector;

    /// The bare shape, whatever the other aperture controls say; null for a name that is not built in.
    std::shared_ptr<OVImageBuffer> GetImage(const QString& name) const override;

    /// The part after "&", for a name of two parts; otherwise empty.
    QString GetShortName(const QString& name) const override;

    bool GetBoolOption() const override { return true; }
    std::shared_ptr<OVImageBuffer> GetSharedResource() const override { return nullptr; }
    QString GetCollectionName() const override { return "Kernel Shapes"; }
    QString GetDisplayName(const QString& name) const override;

    /// The built-in shapes, in the order of `BuiltInApertureNames`.
    QStringList GetImageNames() const override;
};
