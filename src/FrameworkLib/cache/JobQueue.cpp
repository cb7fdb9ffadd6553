/*
 * Places requests by urgency and starts them from the head alone, so a head that has to wait holds
 * back everything behind it.
 */
#include "FrameworkLib/cache/JobQueue.h"

#include <algorithm>

namespace {

bool IsUrgent(const JobQueue::Entry& entry)
{
    const JobKind kind = entry->job.kind;
    return kind == JobKind::Preview || kind == JobKind::PresetThumbnail || kind == JobKind::Navigator;
}

} // namespace

void JobQueue::Add(Entry entry)
{
    int place = IsUrgent(entry) ? 0 : waiting.size();
    // With U for urgent and O for ordinary, [U1 U2 O1 O2] takes a new urgent job at index 3,
    // between O1 and O2; the next one goes to the end.
    while (place < waiting.size() && (IsUrgent(waiting[place]) || (place > 0 && IsUrgent(waiting[place - 1]))))
        ++place;
    waiting.insert(place, std::move(entry));
}

JobQueue::Entry JobQueue::StartNext()
{
    const auto isRunning = [this](JobKind kind) {
        return std::ranges::any_of(running, [kind](const Entry& entry) { return entry->job.kind == kind; });
    };
    if (waiting.isEmpty() || isRunning(JobKind::Preview) ||
        (waiting.first()->job.kind == JobKind::Export && isRunning(JobKind::Export)))
        return nullptr;
    running << waiting.takeFirst();
    return running.last();
}
