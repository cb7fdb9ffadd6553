/*
 * Counts the finished pixels of every row, so that parts that end in any order move one mark: the
 * bottom of the unbroken run of whole rows from the top. The render's side calls Begin, then
 * Finished for its parts, and End closes it; the writer's side sleeps in the waiting members until
 * one of these changes what it asks about. One mutex guards the state they share, and one
 * condition variable wakes the waiters.
 */
#include "FrameworkLib/imageio/RowsInProgress.h"

#include <chrono>

namespace {

/// A cancel is met within this much even where nobody ends the render.
constexpr std::chrono::milliseconds kAbortLook{10};

} // namespace

void RowsInProgress::Begin(std::shared_ptr<const OVImageBuffer> picture)
{
    const std::lock_guard lock(m_mutex);
    if (m_picture || m_ended || !picture)
        return;
    m_pixelsDone.assign(std::size_t(std::max(picture->Height(), 0)), 0);
    m_readyBottom = picture->rect.top;
    m_picture = std::move(picture);
    m_changed.notify_all();
}

void RowsInProgress::Finished(const IntRect& part)
{
    const std::lock_guard lock(m_mutex);
    if (!m_picture)
        return;
    const IntRect& bounds = m_picture->rect;
    const IntRect inside = part.Intersection(bounds);
    if (inside.IsEmpty())
        return;
    for (int y = inside.top; y < inside.bottom; ++y)
        m_pixelsDone[std::size_t(y - bounds.top)] += inside.Width();
    // With a picture 100 wide, a part of 60 across rows 0 to 9 leaves the mark at 0; the part of
    // 40 beside it makes the counts 100 and moves the mark to 10.
    const int before = m_readyBottom;
    while (m_readyBottom < bounds.bottom && m_pixelsDone[std::size_t(m_readyBottom - bounds.top)] >= bounds.Width())
        ++m_readyBottom;
    if (m_readyBottom != before)
        m_changed.notify_all();
}

void RowsInProgress::End(std::shared_ptr<const OVImageBuffer> result)
{
    const std::lock_guard lock(m_mutex);
    if (m_ended)
        return;
    m_ended = true;
    m_result = std::move(result);
    // The picture that was filled stands whole as the result.
    if (m_picture && m_result == m_picture)
        m_readyBottom = m_picture->rect.bottom;
    m_changed.notify_all();
}

template <typename Done>
void RowsInProgress::Wait(std::unique_lock<std::mutex>& lock, const AbortTester* abort, Done done)
{
    // An abort does not notify `m_changed`, so the sleep is cut short to ask the tester again.
    while (!done() && !m_ended && !(abort && abort->IsAborted()))
        m_changed.wait_for(lock, kAbortLook);
}

std::shared_ptr<const OVImageBuffer> RowsInProgress::WaitForPicture(const AbortTester* abort)
{
    std::unique_lock lock(m_mutex);
    Wait(lock, abort, [this] { return m_picture != nullptr; });
    if (abort && abort->IsAborted())
        return nullptr;
    return m_picture ? m_picture : m_result;
}

bool RowsInProgress::WaitForRows(int bottom, const AbortTester* abort)
{
    std::unique_lock lock(m_mutex);
    const auto there = [&] {
        return m_ended && !m_picture ? m_result && bottom <= m_result->rect.bottom
                                     : m_picture && m_readyBottom >= bottom;
    };
    Wait(lock, abort, there);
    // Asked again, since the wait also ends with the render, when the rows may not be there.
    return there() && !(abort && abort->IsAborted());
}

int RowsInProgress::ReadyBottom() const
{
    const std::lock_guard lock(m_mutex);
    return m_picture ? m_readyBottom : m_ended && m_result ? m_result->rect.bottom : 0;
}

std::shared_ptr<const OVImageBuffer> RowsInProgress::WaitForEnd(const AbortTester* abort)
{
    std::unique_lock lock(m_mutex);
    Wait(lock, abort, [] { return false; });
    return abort && abort->IsAborted() ? nullptr : m_result;
}
