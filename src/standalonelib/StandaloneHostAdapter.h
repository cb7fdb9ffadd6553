#pragma once

#include "FrameworkLib/product/IHostAdapter.h"
#include "ovlib/color/OVColor.h"

/// The host of a run that the user or a photo manager started. It asks for nothing and wants no answers.
class StandaloneHostAdapter : public IHostAdapter {
public:
    /// `Undetected` leaves the kind to the parent process.
    explicit StandaloneHostAdapter(HostKind kind);

    HostKind GetHostKind() const override { return m_kind; }
    bool IsStandalone() const override { return m_kind == HostKind::Standalone; }
    QString GetHostDescription() const override { return m_description; }
    OVColor GetForegroundColor() const override { return {170, 170, 170}; }
    OVColor GetBackgroundColor() const override { return {85, 85, 85}; }
    int GetHostBytesPerChannel() const override { return 0; }
    bool IsOutputOnNewLayerAvailable() const override { return false; }
    bool IsApplyingInNewLayer() const override { return false; }
    bool IsInSmartLayer() const override { return false; }
    bool IsPlayedBackInAction() const override { return false; }
    bool HasSelection() const override { return false; }
    bool IsMaskFromTransparency() const override { return false; }
    bool IsMaskFull() const override { return true; }
    bool HasStoredParameters() const override { return false; }
    bool IsUIShown() const override { return true; }

    void onOK() override {}
    void onCancel() override {}
    void onFinishedRendering(int /*imageId*/, int /*result*/) override {}

private:
    HostKind m_kind;
    QString m_description;
};
