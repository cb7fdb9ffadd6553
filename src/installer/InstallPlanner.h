#pragma once

#include "installer/CopyEngine.h"
#include "installer/HostModel.h"
#include "installer/InstallPlan.h"
#include "installer/PlugInFilesModel.h"

/// What installing the application, its factory data and the plug-ins of the selected hosts has to do.
InstallPlan PlanInstallation(const PlugInFilesModel& files, const std::vector<HostModel>& hosts);

/// Admits a plan that came from elsewhere: it may install only items of the payload below `payloadRoot`, each in its
/// own place below the plan's prefix or plug-in folders, and remove only older copies of the plug-ins below those
/// folders. The admitted items take their sources and contents from that payload. Else the first path that is not
/// admitted.
std::optional<InstallFailure> AdmitPlan(InstallPlan& plan, const QString& payloadRoot);

/// The rest, which is done as the user once the plan has been carried out: it has the application index its presets
/// afresh, and introduces it to the photo manager. Returns the file that could not be written, else the empty text.
QString FinishInstallationForUser(const PlugInFilesModel& files, const std::vector<HostModel>& hosts);

/// Whether `offered` is the same as or later than `installed`; missing and unreadable parts count as 0.
bool IsVersionOkToInstall(const QString& offered, const QString& installed);
