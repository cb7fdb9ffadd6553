#include "FrameworkLib/product/IHostAdapter.h"

#include "ovlib/system/Progress.h"

#include <atomic>

namespace {

IHostAdapter* g_adapter = nullptr;

// Kept apart from the adapter, so that workers never call into an object that is being destroyed.
std::atomic g_hostKind = HostKind::Standalone;

} // namespace

IHostAdapter::~IHostAdapter()
{
    if (g_adapter == this)
        SetCurrentHostAdapter(nullptr);
}

std::shared_ptr<ProgressAbortDelegate> IHostAdapter::FinalRenderDelegate()
{
    return std::make_shared<ProgressAbortDelegate>();
}

IHostAdapter* CurrentHostAdapter()
{
    return g_adapter;
}

void SetCurrentHostAdapter(IHostAdapter* adapter)
{
    g_adapter = adapter;
    g_hostKind = adapter ? adapter->GetHostKind() : HostKind::Standalone;
}

HostKind CurrentHostKind()
{
    return g_hostKind;
}
