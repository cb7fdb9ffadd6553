#pragma once

#include <QString>

/// The folder of the built-in overlays, with a trailing slash.
QString GetApplicationTextureFolder();

/// The folder of the user's overlays, with a trailing slash; created when missing.
QString GetUserTextureFolder();

/// The file that a layer names: a relative name is a built-in file if there is one, else one of the user's; empty when
/// the name leads out of both folders.
QString ResolveTexturePath(const QString& fileName);
