#pragma once

#include <QString>

#include <map>

/// What the window took to fill its grid with the thumbnails of a folder.
struct FolderFill {
    double seconds = -1;      ///< From the start of the program until every photograph showed a thumbnail.
    double finalSeconds = -1; ///< Until every thumbnail was the final one, not the file's own small preview.
    double longestHold = 0;   ///< The longest time, in seconds, that the event loop was held up before `seconds`.
    int shown = 0;            ///< Photographs that got a thumbnail, when it was not all of them.
};

/// Starts `application` on `folder` of `count` photographs in a window on a screen of its own (1920 x 1080, with a
/// window manager), in a fresh home below `home` whose browser has the smallest thumbnails, so that the grid shows
/// them all; waits at most `limit` seconds. `watch` is the preloaded library that stamps its messages.
FolderFill FillFolderInBrowser(const QString& application, const QString& folder, int count, const QString& home,
                               const QString& watch, double limit);
