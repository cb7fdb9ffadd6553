#pragma once

#include "look/ui/controls/VignetteCenterControl.h"

#include <QMap>

class MediaParams;
class OverlayLayerBox;
class SliderControl;
class WindowSessionLink;

/// The overlays panel: a group each for the border, the light effect and the texture, and the protection that the last
/// two share.
class TextureBrowser : public ParameterControl {
    Q_OBJECT

public:
    /// Overlays are previewed in the window of `session`, which outlives the panel.
    TextureBrowser(const WindowSessionLink& session, VignetteCenterControl::PointMapper mapToImage);

    QVector<FourCC> GetKeys() const override;

    /// Reports what it then shows, and for a layer closes an undo step.
    void SetValueWithKey(FourCC key, const QVariant& value) override;

    /// While a random button is being handled, gives `pasted` a random overlay of its own of that kind.
    void RandomizeForPaste(MediaParams& pasted);

private:
    void AddLayerBoxes(const WindowSessionLink& session, int labelWidth);
    void Report(FourCC key, const QVariant& value);
    void UpdateProtectControls();

    /// Lets every picker know the categories of all kinds.
    void OnCategoriesUpdated(FourCC kind, const QStringList& categories);

    std::vector<OverlayLayerBox*> m_boxes;
    QMap<FourCC, QStringList> m_categories;
    SliderControl* m_protect;
    VignetteCenterControl* m_protectLocation;
    bool m_reporting = false; ///< A window may echo a reported value, which must not be reported again.
};
