/*
 * Runs the crop tool from the opening of its panel to its closing. Showing the panel leads to
 * onStart, at once or after the scene has moved to the preview; onStart takes over the preview and
 * its image and loads the frames of the selection into m_edits. The slider, the ratio box and the
 * overlay then change m_frame, and ShowFrame passes each change to m_edits and the view. Hiding
 * the panel applies the edits, while Escape discards them before the panel closes. Finish lets go
 * of the image in both cases.
 */
#include "UILib/crop/CropAndRotateControl.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/Keys.h"
#include "UILib/crop/AngleSlider.h"
#include "UILib/crop/AspectRatioBox.h"
#include "UILib/crop/CropOverlay.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

CropAndRotateControl::CropAndRotateControl(MainScene& scene, const DBManager& library, const WindowSessionLink& session)
    : m_scene(&scene), m_session(session), m_overlay(new CropOverlay(this)), m_ratioBox(new AspectRatioBox),
      m_straightenButton(new QToolButton), m_angleLabel(new QLabel(tr("Angle"))),
      m_angleSlider(new AngleSlider(tr("Rotate the image")))
{
    // The item ignores inherited scaling and rotation, so the overlay stays upright while the
    // preview turns. It paints nothing itself.
    setFlags(ItemIgnoresTransformations | ItemHasNoContents);
    BuildPanel();
    ConnectParts();
    // Undo or a paste can give a held image a crop; the tool's own wins until it closes.
    connect(&library, &DBManager::cropChanged, this, &CropAndRotateControl::GatherOriginalParameters,
            Qt::QueuedConnection);
    // The inputs stay disabled until onStart has a frame for them to change.
    SetEditable(false);
}

void CropAndRotateControl::BuildPanel()
{
    auto* ratioRow = new QHBoxLayout;
    ratioRow->setContentsMargins({});
    ratioRow->addWidget(new QLabel(tr("Aspect Ratio")));
    ratioRow->addWidget(m_ratioBox);
    ratioRow->addSpacing(2);

    m_straightenButton->setAutoRaise(true);
    m_straightenButton->setCheckable(true);
    m_straightenButton->setCursor(Qt::PointingHandCursor);
    m_straightenButton->setToolTip(tr("Straighten Tool"));
    m_straightenButton->setIcon(
        LoadStateIcon(":/icons/level_normal.png", ":/icons/level_active.png", ":/icons/level_disabled.png"));
    m_straightenButton->setIconSize(NaturalIconSize(m_straightenButton->icon()));
    // Button and label sit a little lower than the slider's top, where its empty label takes a line of its own.
    const auto stacked = [](int above, QWidget* widget, int below) {
        auto* box = new QVBoxLayout;
        box->setContentsMargins({});
        box->addSpacing(above);
        box->addWidget(widget);
        box->addSpacing(below);
        return box;
    };
    auto* angleRow = new QHBoxLayout;
    angleRow->setContentsMargins({});
    angleRow->addLayout(stacked(10, m_straightenButton, 0));
    angleRow->addSpacing(7);
    angleRow->addLayout(stacked(10, m_angleLabel, 0));
    angleRow->addSpacing(3);
    angleRow->addLayout(stacked(0, m_angleSlider, 5));

    auto* close = new QToolButton;
    close->setText(tr("Close"));
    close->setToolTip(tr("Closes the panel and applies crop changes"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &CropAndRotateControl::collapseParentPanel);

    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins({});
    closeRow->addStretch();
    closeRow->addWidget(close);

    // Setting this layout makes the control the parent of the widgets in the rows above.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addLayout(ratioRow);
    column->addLayout(angleRow);
    column->addWidget(CreateHorizontalLine());
    column->addLayout(closeRow);
}

QSize CropAndRotateControl::sizeHint() const
{
    return {200, 60};
}

void CropAndRotateControl::ConnectParts()
{
    using Self = CropAndRotateControl;
    connect(m_ratioBox, &AspectRatioBox::EntryChosen, this, &Self::ApplyRatioToSelection);
    connect(m_straightenButton, &QToolButton::toggled, m_overlay, &CropOverlay::SetStraightening);
    connect(m_angleSlider, &AngleSlider::ValueChanged, this,
            [this](FourCC, const QVariant& angle) { RotateBySlider(angle.toDouble()); });
    // The slider sends this on release and on reset, which ends the turn that RotateBySlider
    // began.
    connect(m_angleSlider, &AngleSlider::AddUndoStep, this, &Self::rotationBySliderEnded);

    connect(m_overlay, &CropOverlay::Dragged, this, &Self::ShowDragged);
    connect(m_overlay, &CropOverlay::Moved, this, &Self::applyMoveToSelection);
    connect(m_overlay, &CropOverlay::DoubleClicked, this, &Self::collapseParentPanel);
    // One line straightens once: unchecking the button switches the overlay's straightening off
    // again through the toggled connection above.
    connect(m_overlay, &CropOverlay::Straightened, this, [this](double angle) {
        Straighten(angle);
        m_straightenButton->setChecked(false);
    });

    connect(m_scene, &MainScene::animationIsDone, this, &Self::onSceneAnimationEnded);
    connect(m_scene, &MainScene::browserSelectionChanged, this, &Self::GatherOriginalParameters);
    connect(m_scene, &MainScene::LaidOut, this, &Self::OnSceneLaidOut);
}

// Opens or closes the tool for input. The filter sits on the application, as the keys that end the
// tool may go to any widget of the window, and it is there only while the tool is in use.
void CropAndRotateControl::SetEditable(bool editable)
{
    m_straightenButton->setChecked(false);
    for (QWidget* input : std::initializer_list<QWidget*>{m_ratioBox, m_straightenButton, m_angleSlider})
        input->setEnabled(editable);
    m_overlay->AbortDrag();
    m_overlay->setVisible(editable);
    if (editable)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

QVector<FourCC> CropAndRotateControl::GetKeys() const
{
    return {Key::CropAndRotation, Key::CropAspectRatio};
}

// Takes the values of the shown image while the tool is closed. During an edit they are ignored,
// or they would overwrite what the user is doing.
void CropAndRotateControl::SetValueWithKey(FourCC key, const QVariant& value)
{
    if (IsActive())
        return;
    if (key == Key::CropAspectRatio) {
        m_ratioBox->ShowEntry(value.toString(), m_shownImageIsCropped);
    } else if (key == Key::CropAndRotation) {
        const auto crop = CropAndRotationParameters::fromString(value.toString(), true);
        // Remembered so that an empty ratio entry arriving later is shown as free for a cropped
        // image.
        m_shownImageIsCropped = crop.isModified();
        // A ratio that arrived before the crop may have been shown as the image's own; a real crop
        // turns that into free.
        if (m_shownImageIsCropped && m_ratioBox->ShowsWholeImage())
            m_ratioBox->ShowEntry({}, true);
        m_angleSlider->ShowAngle(crop.angle);
    }
}

// With the tool closed this removes the crop from the selected images directly. With it open only
// the pending edits are reset, and they take effect when the tool closes.
void CropAndRotateControl::setToDefault()
{
    if (!IsActive()) {
        for (const MediaItemPtr& image : m_scene->GetSelectedItems())
            image->RemoveValue(Key::CropAndRotation);
        return;
    }
    m_edits.Reset();
    GetCurrentParameters();
}

void CropAndRotateControl::Revert()
{
    if (!IsActive())
        return;
    m_edits.Revert();
    GetCurrentParameters();
}

// Closes the nearest enclosing roll-up panel. That hides this control, and hideEvent then applies
// whatever is still being edited.
void CropAndRotateControl::collapseParentPanel()
{
    for (QWidget* ancestor = QWidget::parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* panel = qobject_cast<OVRollUpControl*>(ancestor))
            return panel->HideChildren();
    }
}

void CropAndRotateControl::showEvent(QShowEvent*)
{
    m_returnsToGrid = false;
    // Without a single preview there is nothing to crop on, so the start is put off until the
    // scene's animation has ended.
    m_waitsForPreview = m_scene->State() != SceneState::SinglePreview;
    if (!m_waitsForPreview)
        onStart();
    else if (const MediaItemPtr image = m_scene->CurrentImage())
        m_scene->ShowPreviewOrGrid(image);
}

void CropAndRotateControl::onSceneAnimationEnded()
{
    // Clearing the flag makes later animations pass without starting the tool again.
    if (std::exchange(m_waitsForPreview, false)) {
        onStart();
        // Set after onStart, which clears it. It records that opening the tool brought up the
        // preview, so closing it goes back to the grid.
        m_returnsToGrid = true;
    }
}

void CropAndRotateControl::hideEvent(QHideEvent*)
{
    if (IsActive())
        onApply();
    // A panel that is hidden before the animation ends must not start the tool afterwards.
    m_waitsForPreview = false;
    if (std::exchange(m_returnsToGrid, false) && m_scene)
        m_scene->ShowPreviewOrGrid(nullptr);
}

bool CropAndRotateControl::eventFilter(QObject* watched, QEvent* event)
{
    // As a filter on the application this also sees the key events of windows, which are no
    // widgets; the check must precede the cast.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        return watched->isWidgetType() && FilterKey(static_cast<QWidget&>(*watched), static_cast<QKeyEvent&>(*event));
    // A double click on the label sets the angle back to 0, as the label has no handler of its
    // own.
    if (watched == m_angleLabel && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        m_angleSlider->setToDefault();
    return false;
}

// Handles Return, Enter and Escape in two steps. The override event comes first and decides
// whether the key is claimed; accepting it makes Qt deliver the key as a press instead of a
// shortcut. The press then acts on that decision and uses it up.
bool CropAndRotateControl::FilterKey(const QWidget& receiver, QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter && event.key() != Qt::Key_Escape)
        return false;
    // Dialogs and open lists keep their keys. A list closes before the press itself arrives, so that is too late to
    // ask.
    if (event.type() == QEvent::ShortcutOverride) {
        m_claimedKey = receiver.window() == QWidget::window() && !QApplication::activePopupWidget();
        event.setAccepted(m_claimedKey);
        return m_claimedKey;
    }
    if (!std::exchange(m_claimedKey, false))
        return false;

    // An angle that is still being typed takes effect when its box loses the focus.
    if (QWidget* focus = QApplication::focusWidget(); QWidget::isAncestorOf(focus))
        focus->clearFocus();
    // The edits must be discarded before the panel closes, because hiding it applies those still
    // held.
    if (event.key() == Qt::Key_Escape)
        onCancel();
    collapseParentPanel();
    return true;
}

// Takes over the current preview. It does nothing without one or when that preview is already
// held, and it releases an earlier one first.
void CropAndRotateControl::onStart()
{
    PreviewItem* preview = m_scene->Preview();
    if (!preview || preview == m_preview)
        return;
    ReleasePreview();
    m_returnsToGrid = false;
    m_preview = preview;
    // Must be set before GatherOriginalParameters, which holds this image along with the
    // selection.
    m_image = preview->Item();
    const QSize wholeSize = m_image->GetFilePixelSize();
    // A picture whose size differs from the file's is the cropped one. This is noted before the
    // preview is invalidated and refitted below.
    const bool showsCroppedPicture = preview->ImageSize() != wholeSize;

    GatherOriginalParameters();
    m_scene->InvalidateItem(m_image);
    m_scene->FitPreview();
    // The width is that of the frame on screen: 3000 image pixels at a scale of 0.25 make 750.
    preview->StartRotatePreview(showsCroppedPicture, m_edits.Frame(m_image).size.width() * preview->scale());
    GetCurrentParameters();
    // Last, so that input arrives only once m_frame and the overlay are ready.
    SetEditable(true);
}

void CropAndRotateControl::GatherOriginalParameters()
{
    // The previewed image stays in the preview even when nothing is selected any more.
    if (IsActive() && m_scene)
        m_edits.Hold(m_scene->GetSelectedItems() << m_image);
}

void CropAndRotateControl::sendNewValue()
{
    m_edits.Publish(m_image);
}

// Shows the pending state of the previewed image. m_frame has to be read first, since ApplyRatio
// starts from it and then stores, fits and draws the result.
void CropAndRotateControl::GetCurrentParameters()
{
    m_frame = m_edits.Frame(m_image);
    m_ratioBox->ShowEntry(m_edits.Ratio(m_image), m_frame.ToCrop(m_image->GetFilePixelSize()).isModified());
    ApplyRatio();
}

// Ends the tool and keeps the edits of all held images, with a single undo step for the whole
// session.
void CropAndRotateControl::onApply()
{
    // What the frame shows now stands in for the cropped picture until that is rendered.
    QPixmap framed;
    // Comes first because it hides the overlay, which would otherwise be in the grabbed picture.
    SetEditable(false);
    if (m_preview && m_scene->State() == SceneState::SinglePreview && m_image->GetBoolValue(Key::EnableCropAndRotate)) {
        // The frame is centred in the preview area, so its scaled size is enough to find it: 4000
        // by 3000 at 0.2 is 800 by 600 around the centre.
        QRect shown({}, (m_frame.size * m_preview->scale()).toSize());
        shown.moveCenter(m_scene->PreviewRect().center());
        m_preview->HideRotatePixmap();
        framed = m_scene->view()->viewport()->grab(shown);
    }
    // ReleasePreview clears m_preview, so a pointer is kept for later; it turns null if the
    // preview is destroyed in between.
    const QPointer<PreviewItem> preview = m_preview;
    ReleasePreview();
    m_edits.Commit();
    Finish();
    if (preview)
        preview->SetSavedPixmap(framed);
    emit AddUndoStep();
}

// Ends the tool without keeping the edits, and so without an undo step.
void CropAndRotateControl::onCancel()
{
    SetEditable(false);
    if (m_preview)
        m_preview->RestoreRotatePixmap();
    ReleasePreview();
    m_edits.Discard();
    Finish();
}

void CropAndRotateControl::ReleasePreview()
{
    // m_preview is cleared first, so updateView and OnSceneLaidOut do nothing from here on.
    if (PreviewItem* preview = std::exchange(m_preview, nullptr)) {
        preview->ClearRotatePixmap();
        preview->setRotation(0);
    }
}

// Common end of applying and cancelling. The window session, if there is one, is given the values
// that the image now holds, so this has to follow Commit or Discard. The image is dropped last, as
// everything before needs it.
void CropAndRotateControl::Finish()
{
    if (m_scene && m_scene->Preview())
        m_scene->InvalidateItem(m_image);
    if (IWindowSession* session = m_session.Window()) {
        for (const FourCC key : GetKeys())
            session->SetCurrentValue(key, m_image->GetValueString(key));
    }
    m_image.reset();
}

// Shows a frame that did not come from the slider. It ends any turn in progress, so the next one
// starts from this frame; ShowAngle sends no signal and so does not lead back to RotateBySlider.
void CropAndRotateControl::SetFrame(const CropFrame& frame)
{
    rotationBySliderEnded();
    m_angleSlider->ShowAngle(frame.angle);
    ShowFrame(frame);
}

// Leaves a turn of the slider open, unlike SetFrame.
void CropAndRotateControl::ShowFrame(const CropFrame& frame)
{
    m_frame = frame;
    m_edits.SetFrame(m_image, frame);
    updateView();
}

void CropAndRotateControl::updateView()
{
    if (!m_preview)
        return;
    const QRect area = m_scene->PreviewRect();
    const QSize image = m_image->GetFilePixelSize();
    // The scale fits the whole image, not the frame, so it does not change while the user crops.
    const double scale = PreviewGeometry::Fit(image, area, DevicePixelRatio()).scale;
    m_preview->setScale(scale);
    m_preview->setRotation(m_frame.angle);
    // Moves the preview until the frame's centre lies in the middle of the area: if the middle is
    // 400, 300 and the centre maps to 500, 350, it shifts by -100, -50. Scale and rotation must be
    // set before, as mapToScene depends on them.
    m_preview->setPos(m_preview->pos() + area.center() - m_preview->mapToScene(m_frame.centre));
    m_preview->CenterRotatePixmap();
    m_preview->CenterSpinner();
    setPos(m_frame.centre);
    // The area is passed relative to its own centre, where this item now lies.
    m_overlay->SetLayout({m_frame, image, scale, area.translated(-area.center())});
}

void CropAndRotateControl::OnSceneLaidOut()
{
    if (!m_preview)
        return;
    const double scale = m_preview->scale();
    updateView();
    // A new picture is needed only if the size on screen has changed, not for a mere shift.
    if (m_preview->scale() != scale)
        m_preview->RequestRender();
}

// Without a ratio the overlay may drag freely and the frame keeps its shape. The entry is stored
// as shown, words included.
void CropAndRotateControl::ApplyRatio()
{
    const std::optional<double> ratio = m_ratioBox->RatioFor(m_image->GetFilePixelSize());
    m_overlay->SetKeptRatio(ratio);
    m_edits.SetRatio(m_image, m_ratioBox->currentText());
    SetFrame(ratio ? FittedToRatio(m_frame, *ratio) : m_frame);
}

void CropAndRotateControl::ApplyRatioToSelection()
{
    if (!IsActive())
        return;
    ApplyRatio();
    // The ratio is asked anew for each image, as the image's own differs: 6000 by 4000 gives 1.5,
    // 4000 by 6000 about 0.67.
    for (const MediaItemPtr& image : OtherSelectedImages()) {
        m_edits.SetRatio(image, m_ratioBox->currentText());
        if (const auto ratio = m_ratioBox->RatioFor(image->GetFilePixelSize()))
            m_edits.SetFrame(image, FittedToRatio(m_edits.Frame(image), *ratio));
    }
}

// Gives the other images the same centre while each starts from its own frame. The centre is taken
// as the middle of the crop's sides: left 0.2 and right 0.6 give 0.4.
void CropAndRotateControl::applyMoveToSelection()
{
    const CropAndRotationParameters crop = m_frame.ToCrop(m_image->GetFilePixelSize());
    const Vector2<float> centre((crop.left + crop.right) / 2, (crop.top + crop.bottom) / 2);
    for (const MediaItemPtr& image : OtherSelectedImages())
        m_edits.SetFrame(image, MovedInside(m_edits.Frame(image), centre, image->GetFilePixelSize()));
}

// The previewed image is left out because its frame is m_frame, which the callers have already
// dealt with.
MediaList CropAndRotateControl::OtherSelectedImages() const
{
    MediaList images = m_scene->GetSelectedItems();
    images.removeAll(m_image);
    return images;
}

void CropAndRotateControl::RotateBySlider(double angle)
{
    if (!IsActive())
        return;
    // Every angle of one turn is worked out from the frame at its start, not from the previous
    // result. Going from 0 to 10 and back to 5 thus gives the same frame as going to 5 directly,
    // with no change piling up.
    if (!m_frameBeforeSliding)
        m_frameBeforeSliding = m_frame;
    m_overlay->ShowRotationGuides(true);
    // The slider may repeat the angle that the frame has; that turns nothing.
    if (float(angle) != m_frame.angle)
        ShowFrame(RotatedInside(*m_frameBeforeSliding, angle, m_image->GetFilePixelSize()));
}

void CropAndRotateControl::ShowDragged(const CropFrame& frame)
{
    // A turn of the slider that no release has ended goes on after a turn outside from the frame that turn started
    // with; any other drag ends it, for the slider's next turn would undo the drag.
    const std::optional<CropFrame> turned = m_overlay->TurnedFrame();
    if (!m_frameBeforeSliding || !turned)
        return SetFrame(frame);
    m_frameBeforeSliding = turned;
    // ShowFrame is used instead of SetFrame, which would throw away the start frame just stored.
    m_angleSlider->ShowAngle(frame.angle);
    ShowFrame(frame);
}

// Outside a slider turn the current frame is turned and becomes final through SetFrame.
void CropAndRotateControl::Straighten(double angle)
{
    if (!m_frameBeforeSliding)
        return SetFrame(TurnedInside(m_frame, angle, m_image->GetFilePixelSize()));
    // A turn of the slider that no release has ended, as after a typed angle, goes on from the frame it started with.
    if (float(angle) == m_frame.angle)
        return;
    const CropFrame turned = RotatedInside(*m_frameBeforeSliding, angle, m_image->GetFilePixelSize());
    // Shows the angle that the frame ended up with, which need not be the one asked for.
    m_angleSlider->ShowAngle(turned.angle);
    ShowFrame(turned);
}

// Also called by SetFrame, when there may be no turn to end; it then merely hides the guides.
void CropAndRotateControl::rotationBySliderEnded()
{
    m_frameBeforeSliding.reset();
    m_overlay->ShowRotationGuides(false);
}
