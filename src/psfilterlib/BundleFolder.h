#pragma once

#include <QUrl>

/// The folder in which a loaded plug-in's bundle lies. On Linux the bundle is the folder that holds the plug-in's
/// shared object beside its description file (".../Orvella/Velumine 7/hostfilter.so"), so for a plug-in installed
/// below a host's plug-in folder this is that folder's "Orvella". `library` is a handle that `dlopen` gave. Empty when
/// the handle is null or names no file, or when the file's path has no folder above its bundle.
QUrl GetFolderContainingBundle(void* library);
