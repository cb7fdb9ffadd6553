#pragma once

#include <QStringList>

class Analytics;
class QWidget;

/// Asks, once ever, whether usage reports may be made. In later runs of a user who agreed, has the machine reported.
/// `usage` outlives the window.
void RequestPermissionForAnalytics(QWidget* window, Analytics& usage);

/// The question as rich text, in the first of the languages that has a page, else in English.
QString ConsentPage(const QStringList& languages);

/// Records, for the usage report, what kind of place the user folder is; never its path.
void RecordUserFolderKind();
