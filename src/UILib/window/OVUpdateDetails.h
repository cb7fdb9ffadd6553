#pragma once

#include <QMetaType>
#include <QString>

/// What is known of a newer version than the running one.
struct OVUpdateDetails {
    QString currentVersion;
    QString newVersion;
};

Q_DECLARE_METATYPE(OVUpdateDetails)
