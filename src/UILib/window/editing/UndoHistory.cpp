/*
 * Keeps parameter sets for each image under its row id, with a position counted from 1.
 */
#include "UILib/window/editing/UndoHistory.h"

void UndoHistory::Begin(const MediaItem& image)
{
    if (!m_histories.contains(image.RowId()))
        Record(image);
}

void UndoHistory::Record(const MediaItem& image)
{
    auto& [sets, position] = m_histories[image.RowId()];
    // With four sets and position 2, sets 3 and 4 are dropped and the new one becomes the third.
    sets.resize(position);
    sets.push_back(image.GetRenderParams());
    position = sets.size();
}

std::optional<MediaParams> UndoHistory::Step(const MediaItem& image, Direction direction)
{
    const auto found = m_histories.find(image.RowId());
    if (found == m_histories.end())
        return std::nullopt;

    auto& [sets, position] = found->second;
    const std::size_t wanted = direction == Direction::Back ? position - 1 : position + 1;
    // At position 1, a step back wants 0 and is refused.
    if (wanted < 1 || wanted > sets.size())
        return std::nullopt;
    position = wanted;
    return sets[position - 1];
}
