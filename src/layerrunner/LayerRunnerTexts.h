#pragma once

#include <QString>

enum class LayerRunnerText { Title, HistoryStep, LayerError, LoadError, InvokedDirectly };

QString GetTranslatedString(LayerRunnerText text);

/// Shows the text under the plug-in's title.
void ShowLayerRunnerAlert(LayerRunnerText text);
