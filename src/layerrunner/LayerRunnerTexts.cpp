/*
 * Maps each text identifier to its wording and shows alerts under the shared title; translated
 * texts are looked up on each call, so they follow the translator installed then.
 */
#include "layerrunner/LayerRunnerTexts.h"

#include "hostapi/ui/PlugInAlert.h"

#include <QCoreApplication>

QString GetTranslatedString(LayerRunnerText text)
{
    switch (text) {
    case LayerRunnerText::Title:
        return QStringLiteral("Velumine 7 layerrunner");
    case LayerRunnerText::HistoryStep:
        return QCoreApplication::translate("LayerRunner", "Apply Filter in New Layer");
    case LayerRunnerText::LoadError:
        return QCoreApplication::translate("LayerRunner", "Error loading layerrunner");
    case LayerRunnerText::InvokedDirectly:
        return QCoreApplication::translate("LayerRunner", "Error plug-in invoked directly");
    // LayerError has no case of its own and gets its text here, as would an unlisted value.
    default:
        return QCoreApplication::translate("LayerRunner", "Error creating new layer");
    }
}

void ShowLayerRunnerAlert(LayerRunnerText text)
{
    ShowPlugInAlert(GetTranslatedString(LayerRunnerText::Title), GetTranslatedString(text));
}
