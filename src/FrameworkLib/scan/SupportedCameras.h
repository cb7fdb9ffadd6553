#pragma once

#include "FrameworkLib/library/MediaItem.h"

/// Camera models, without their makers. A name matches a model that holds all its words, in any order and case.
class CameraList {
public:
    explicit CameraList(const QStringList& names);

    bool Matches(const QString& model) const;

private:
    QList<QStringList> m_names;
};

/// Whether raw files of the item's camera can be developed; always true once the user has switched the check off.
bool IsSupportedCamera(const MediaItem& item);
