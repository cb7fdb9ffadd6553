#pragma once

#include "ipclib/ProxyBase.h"
#include "ovlib/system/Progress.h"

/// Shows the final render's progress in the image editor and asks whether the user has cancelled there. The answer
/// comes later, as a call of Abort. Every render thread calls these all the time, so few calls send anything.
class RemoteProgress : public ProgressAbortDelegate {
public:
    explicit RemoteProgress(std::shared_ptr<ProxyBase> link) : m_link(std::move(link)) {}

    bool IsAborted() const override;
    void SetProgress(double fraction) override;

private:
    /// False when the link is broken.
    bool Post(int value) const;

    std::shared_ptr<ProxyBase> m_link;
    std::atomic<int> m_lastValue = -1;
    mutable std::atomic<std::chrono::steady_clock::time_point> m_nextQuestion{};
};
