#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <optional>
#include <unordered_map>
#include <vector>

/// For each image, the parameter sets that it has had, and which of them is the present one. Nothing is ever forgotten
/// but the steps that a new edit cuts off.
class UndoHistory {
public:
    enum class Direction { Back, Forward };

    /// Starts the image's history with its present parameters, unless it has one.
    void Begin(const MediaItem& image);
    /// Adds the image's present parameters in place of all that could have been redone.
    void Record(const MediaItem& image);
    /// Moves one step and gives the set that the image is to take; nothing at the end of its history.
    std::optional<MediaParams> Step(const MediaItem& image, Direction direction);

    int ImageCount() const { return static_cast<int>(m_histories.size()); }

private:
    struct History {
        std::vector<MediaParams> sets;
        std::size_t position = 0; ///< How many sets lead up to the present one, itself included.
    };

    std::unordered_map<uint, History> m_histories;
};
