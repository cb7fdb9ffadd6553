#pragma once

class QWidget;

/// Imports the previous major version's presets and shows the report, if there is one. True when any were added.
bool RunPresetImport(QWidget* parent);
