#pragma once

#include <QFileInfo>
#include <QString>

/// Where the installer's payload lies, and where it goes.
struct PlugInFilesModel {
    QString payloadRoot;           ///< Holds a folder for each kind of item.
    QString prefix = "/usr/local"; ///< The program goes into "bin" below it, its support files into "share".

    /// The entries of a payload folder, hidden ones included; none when the folder is missing.
    QFileInfoList Payload(const QString& folder) const;

    QString standAloneAppsInstallPath() const { return prefix + "/bin"; }
    QString programPath() const { return standAloneAppsInstallPath() + "/velumine"; }
    QString supportPath() const { return prefix + "/share"; }
    QString companyAppSupportPath() const;
    QString productAppSupportPath() const;

    /// The payload that this installer carries: beside the folder that holds the program.
    static QString OwnPayloadRoot();

    /// The user's own presets.
    static QString userSettingsPath();
    static bool IsUserFolder(const QString& folder);
};
