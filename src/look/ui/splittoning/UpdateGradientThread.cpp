/*
 * Passes the newest gradient request from the caller to a pool task through one slot, m_request,
 * which the state lock guards. Render fills the slot and starts a task if it was empty; process
 * empties it, renders a single row and emits the picture.
 */
#include "look/ui/splittoning/UpdateGradientThread.h"

#include "FrameworkLib/tasks/OVThreadPool.h"
#include "look/operations/SplitToning.h"

UpdateGradientThread::UpdateGradientThread(OVThreadPool& tasks) : m_tasks(tasks)
{
    m_tasks.RegisterTask("SplitToningGradientThread", this);
}

UpdateGradientThread::~UpdateGradientThread()
{
    StopAndWait();
}

void UpdateGradientThread::Render(const Request& request)
{
    if (request.width < 2)
        return;

    std::unique_lock lock(*StateLock());
    // A filled slot means that a started task has yet to take it, so that task will render this
    // newer request instead.
    const bool runIsQueued = std::exchange(m_request, request).has_value();
    lock.unlock();
    if (!runIsQueued)
        m_tasks.StartTaskObject(this);
}

std::optional<UpdateGradientThread::Request> UpdateGradientThread::TakeRequest()
{
    const std::lock_guard lock(*StateLock());
    return std::exchange(m_request, std::nullopt);
}

void UpdateGradientThread::process()
{
    const std::optional<Request> request = TakeRequest();
    if (!request)
        return;

    const auto& [first, second] = request->inks;
    const auto makeGradient = request->colorFilm ? MakeColorFilmToningGradient : MakeBlackAndWhiteToningGradient;
    QImage row(request->width, 1, QImage::Format_RGB888);
    makeGradient(first.position, second.position, first.strength, second.strength, first.color, second.color,
                 row.width(), row.bits());
    emit complete(row);
}
