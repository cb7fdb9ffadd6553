#pragma once

/// Who started this run.
enum class HostKind {
    Undetected = 0,     ///< To be found out from the parent process.
    Standalone = 1,     ///< The user.
    ExternalEditor = 2, ///< A photo manager, with a list of files.
    PlugIn = 3,         ///< The image editor's filter plug-in.
};

/// The kind of the adapter in use; `Standalone` while there is none. For any thread.
HostKind CurrentHostKind();
