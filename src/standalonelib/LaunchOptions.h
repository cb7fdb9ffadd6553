#pragma once

#include "FrameworkLib/product/HostKind.h"

#include <QStringList>

#include <optional>

/// What the command line asks for.
struct LaunchOptions {
    QStringList paths;        ///< Files and folders to import.
    int settingTextCount = 0; ///< Photo managers pass one "-s:" for each file, or one for all.
    bool showWindow = true;

    bool serverMode = false; ///< Run as the server of the image editor's plug-in.
    QString serverName;
    int clientPid = 0;

    std::optional<QString> bulk; ///< What follows "-bulk=".
    QString launchMode;

    QString error; ///< Why the command line is invalid; empty when it is valid.

    /// Whether the run never opens a window, and so must never wait for an answer.
    bool IsWindowless() const { return !showWindow && !serverMode; }

    /// For a run that is no server.
    HostKind RequestedHostKind() const;
};

/// Reads the arguments that follow the program's name, up to the first invalid one. Later options win.
LaunchOptions ParseCommandLine(const QStringList& arguments);

/// A few lines on the options, to follow an error.
QString CommandLineReminder();

/// The paths in the list that a photo manager leaves in the temporary folder just before it starts the program without
/// arguments. Empty when there is none, it is stale, or it is not the user's own.
QStringList ReadPhotoManagerFileList();
