#pragma once

#include "UILib/crop/CropEdits.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/widgets/controls/InPreviewParameterControl.h"

#include <QPointer>

#include <optional>

class AngleSlider;
class AspectRatioBox;
class CropOverlay;
class DBManager;
class MainScene;
class PreviewItem;
class QLabel;
class QToolButton;
class WindowSessionLink;

/// The crop and straighten tool, for a collapsible panel of its own. It is open while it is shown: the preview then
/// shows the whole image, turned and moved under an upright frame. Hiding it, as Return does, applies the edits as one
/// undo step; Escape drops them. It reports no values, but writes into the selected images itself.
class CropAndRotateControl : public InPreviewParameterControl, public IActiveTool {
    Q_OBJECT

public:
    /// Follows the crops of the images of `library`, and gives the window of `session` the crop it applies; both
    /// outlive the tool.
    CropAndRotateControl(MainScene& scene, const DBManager& library, const WindowSessionLink& session);

    QSize sizeHint() const override;
    QVector<FourCC> GetKeys() const override;
    /// Ignored while the tool is open.
    void SetValueWithKey(FourCC key, const QVariant& value) override;
    /// Takes the crop off the selected images; while the tool is open, as an edit that Escape drops.
    void setToDefault() override;
    /// While the tool is open, takes the crop off the selected images for good.
    void Revert();

    bool IsActive() const override { return m_image != nullptr; }
    void onStart() override;
    void sendNewValue() override;
    void collapseParentPanel() override;

    /// The item only carries the overlay.
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildPanel();
    void ConnectParts();
    void SetEditable(bool editable);
    bool FilterKey(const QWidget& receiver, QKeyEvent& event);

    void onSceneAnimationEnded();
    void GatherOriginalParameters();
    void GetCurrentParameters();
    void onApply();
    void onCancel();
    void ReleasePreview();
    void Finish();

    void SetFrame(const CropFrame& frame);
    void ShowFrame(const CropFrame& frame);
    void updateView();
    void OnSceneLaidOut();
    void ApplyRatio();
    void ApplyRatioToSelection();
    void applyMoveToSelection();
    void RotateBySlider(double angle);
    void ShowDragged(const CropFrame& frame);
    /// To the angle that a straightening line gives.
    void Straighten(double angle);
    void rotationBySliderEnded();
    MediaList OtherSelectedImages() const;

    QPointer<MainScene> m_scene;
    const WindowSessionLink& m_session;
    CropOverlay* m_overlay;
    AspectRatioBox* m_ratioBox;
    QToolButton* m_straightenButton;
    QLabel* m_angleLabel;
    AngleSlider* m_angleSlider;

    CropEdits m_edits;
    MediaItemPtr m_image; ///< The one under the frame; null while the tool is closed.
    QPointer<PreviewItem> m_preview;
    CropFrame m_frame;
    /// What the slider turns, so that a frame that shrank on the way grows again.
    std::optional<CropFrame> m_frameBeforeSliding;

    bool m_shownImageIsCropped = false; ///< As the window last told.
    bool m_waitsForPreview = false;
    bool m_returnsToGrid = false;
    bool m_claimedKey = false;
};
