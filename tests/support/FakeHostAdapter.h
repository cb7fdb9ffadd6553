/*
 * Answers a host adapter's questions with fixed values, so that code which asks for the current
 * host can run without a real one. Construction registers the object as the current adapter. Just
 * the kind given there varies: it decides GetHostKind() and IsStandalone(), while the callbacks do
 * nothing.
 */
#pragma once

#include "FrameworkLib/product/IHostAdapter.h"
#include "ovlib/color/OVColor.h"

/// A host of the given kind that asks for nothing. It is the adapter in use while it lives.
class FakeHostAdapter : public IHostAdapter {
public:
    // Registers the address of this very object, so it has to stay where it was built;
    // MainWindowTest builds it in place with emplace().
    explicit FakeHostAdapter(HostKind kind) : m_kind(kind) { SetCurrentHostAdapter(this); }

    HostKind GetHostKind() const override { return m_kind; }
    bool IsStandalone() const override { return m_kind == HostKind::Standalone; }
    QString GetHostDescription() const override { return {}; }
    OVColor GetForegroundColor() const override { return {0, 0, 0}; }
    OVColor GetBackgroundColor() const override { return {255, 255, 255}; }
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
    void onFinishedRendering(int, int) override {}

private:
    HostKind m_kind;
};
