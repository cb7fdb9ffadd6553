#pragma once

#include "look/overlay/SingleLayer.h"
#include "ovlib/system/FourCC.h"
#include "ovlib/system/ParkMillerRandom.h"

#include <QGroupBox>

class SliderControl;
class TextureSwitchControl;
class WindowSessionLink;

/// What differs between the groups of the overlays panel.
struct OverlayBoxOptions {
    FourCC kind;
    QString title;
    QString pickerToolTip;
    QString randomToolTip;
    QString counterPrefix; ///< Of its usage events.
    double largestZoom;
    double midZoom; ///< Most of the slider's travel lies below it.
    bool hasInvert;
    bool hasOpacity;
};

/// The group that edits one overlay layer. Every change reports the whole layer text.
class OverlayLayerBox : public QGroupBox {
    Q_OBJECT

public:
    /// Overlays are previewed in the window of `session`, which outlives the box.
    OverlayLayerBox(const WindowSessionLink& session, const OverlayBoxOptions& options, int labelWidth);

    FourCC Kind() const { return m_options.kind; }
    TextureSwitchControl* Picker() const { return m_picker; }

    /// Takes over a layer and reports what became of it: it is switched off unless the library has its file, and its
    /// opacity is rounded to whole percent.
    void ApplyLayerText(const QString& text) { Apply(text, true); }

    /// Another overlay of the current one's category with random flips, or the empty text. Changes nothing.
    QString MakeRandomizedLayerText();

    /// True while the random button is being handled.
    bool IsRandomizing() const { return m_randomizing; }

signals:
    void LayerChanged(const QString& layerText);
    void AddUndoStep();

private:
    QLayout* CreateButtons();
    SliderControl* CreateZoomSlider(int labelWidth);
    SliderControl* CreateOpacitySlider(int labelWidth);
    void ConnectPicker();

    /// What is not `committed` is a preview: it closes no undo step, and `restoreConfig` takes it back.
    void Apply(const QString& text, bool committed);
    void EmitLayer(bool withUndo);
    void Toggle(bool& flag, const char* event);
    void ChooseAtRandom();
    void DrawFlips(SingleLayer& layer);
    void Count(const char* event) const;

    const OverlayBoxOptions m_options;
    SingleLayer m_layer;
    QString m_savedText;
    ParkMillerRandom m_random;
    bool m_randomizing = false;

    TextureSwitchControl* m_picker;
    SliderControl* m_zoom;
    SliderControl* m_opacity; ///< Null for a kind without one.
};
