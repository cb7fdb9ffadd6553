#pragma once

#include <QDir>
#include <QStringList>

/// The files of `folder` whose names end in a supported extension, in any letter case, sorted as `QDir` sorts by
/// default, and the links of such names whatever they lead to: one that leads nowhere is a photograph that cannot be
/// read, not one to pass over without a word. QDir's own name filters would pass over every name that is no valid
/// Unicode, as a name that is not UTF-8 becomes where its bytes are kept.
QStringList SupportedFileNames(const QDir& folder,
                               QDir::SortFlags sort = QDir::SortFlags(QDir::Name | QDir::IgnoreCase));
