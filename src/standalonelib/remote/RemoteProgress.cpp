/*
 * Thins out what the render threads ask and report: one question per 30 ms among all threads, and
 * progress only when its whole-number value changes.
 */
#include "standalonelib/remote/RemoteProgress.h"

using namespace std::chrono_literals;

bool RemoteProgress::IsAborted() const
{
    if (ProgressAbortDelegate::IsAborted())
        return true;

    const auto now = std::chrono::steady_clock::now();
    auto due = m_nextQuestion.load();
    // Of several threads that find the question due, the one whose exchange succeeds posts it. A
    // failed post counts as aborted.
    return now >= due && m_nextQuestion.compare_exchange_strong(due, now + 30ms) &&
           !Post(msgProgressAndAbort::kOnlyAsking);
}

void RemoteProgress::SetProgress(double fraction)
{
    const auto value = static_cast<int>(ClampToUnit(fraction) * msgProgressAndAbort{}.total);
    if (!ProgressAbortDelegate::IsAborted() && m_lastValue.exchange(value) != value)
        Post(value);
}

bool RemoteProgress::Post(int value) const
{
    msgProgressAndAbort message;
    message.value = value;
    return OVResult::Catching([&] { m_link->postMessage(message); }).Succeeded();
}
