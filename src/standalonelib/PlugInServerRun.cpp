#include "standalonelib/PlugInServerRun.h"

#include "FrameworkLib/product/IHostAdapter.h"
#include "FrameworkLib/usage/SessionRecords.h"

PlugInServerRun::PlugInServerRun(Parts parts) : WindowRun(std::move(parts), false) {}

void PlugInServerRun::Run()
{
    connect(&m_parts.host, &IHostAdapter::showUI, this, &PlugInServerRun::OpenWindow);
}

void PlugInServerRun::Accepted(bool /*first*/)
{
    // The plug-in has its results, and ends the run when it is done with them.
}

void PlugInServerRun::Cancelled()
{
    m_parts.outcome.cancelled = true;
    m_parts.host.onCancel();
}
