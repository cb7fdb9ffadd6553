#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QRegularExpression>

#include <vector>

/// Camera models, one a line, without their makers. A line matches a model that holds each of its words as a whole
/// word, in any order and case; a word may use the syntax of patterns. Empty lines and those that begin with "#" are
/// skipped.
class CameraList {
public:
    explicit CameraList(const QStringList& lines);

    bool Matches(const QString& model) const;

private:
    std::vector<QRegularExpression> m_patterns; ///< For any thread: a match changes nothing in them.
};

/// Whether raw files of the item's camera can be developed; always true once the user has switched the check off.
bool IsSupportedCamera(const MediaItem& item);
