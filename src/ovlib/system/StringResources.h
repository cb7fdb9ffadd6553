#pragma once

#include <QString>

#include <map>

/// Sets the numbered texts of a bundle, such as a plug-in. Call it before other threads look any up.
/// Only tests call it.
void RegisterStringResources(const QString& bundleIdentifier, std::map<int, QString> texts);

/// "string not found" for an unknown bundle, "can't find" for an unknown number.
QString GetStringResource(int id, const QString& bundleIdentifier);
