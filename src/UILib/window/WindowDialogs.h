#pragma once

#include <functional>

class Analytics;
class QWidget;
class SettingsManager;

// The dialogs that the main window opens over itself. Presets that they bring in reach `presets` at once; then
// `partialPresetsImported` is called, for the panel presets that the window's filter keeps.

/// Shortly after the window's construction, once it has its place: whether usage reports may be made, asked once ever,
/// and until it has been done, whether to import the presets of the previous major version. Everything given outlives
/// the window.
void AskFirstStartQuestions(QWidget& window, Analytics& usage, SettingsManager& presets,
                            std::function<void()> partialPresetsImported);

/// The preferences. A user folder that the dialog moves reaches `presets` too. True when the dialog was confirmed.
bool RunPreferences(QWidget& window, SettingsManager& presets, Analytics& usage,
                    const std::function<void()>& partialPresetsImported);
