#pragma once

// The files of the usage reports.

#include <QStringList>

/// The name of the file in the maker's machine-wide folder that holds this installation's anonymous id.
inline constexpr char kClientIdFileName[] = "DuzezoRuzorura.guid";

QString ClientIdFile();

/// Where reports wait to be sent. Moving the user folder does not move it.
QString ReportsFolder();

/// The paths of the reports in `folder`, newest first. The empty text names no folder.
QStringList ListReportFiles(const QString& folder);

/// A path for a new report in `folder`.
QString UnusedReportPath(const QString& folder);
