/*
 * Turns fit, step, wheel and click requests into a target geometry for the scene's single preview
 * and takes the preview there through MoveTo, at once or animated. A running animation blends
 * m_start towards m_end; its finish calls MoveTo again, which sets the exact end and runs the
 * pending callback. These paths share m_fitMode: it lifts the limits on the end of a move and the
 * holding of frames inside the area, so it has to be set before MoveTo. Clicks pass from OnPress
 * through OnRelease to a timer and act only when that runs out.
 */
#include "UILib/scene/preview/PreviewZoom.h"

#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QApplication>

namespace {

constexpr int kWheelThreshold = 60;
// One step in and one out nearly cancel: 1.1111111 times 0.9 is 0.99999999.
constexpr double kWheelIn = 1.1111111;
constexpr double kWheelOut = 0.9;

double OneToOneScale()
{
    // With a pixel ratio of 2 this is 0.5, which puts one image pixel on each device pixel.
    return 1.0 / DevicePixelRatio();
}

/// The longest that a click's button is held, and the time for which a second press is awaited.
int ClickTimeMs()
{
    // An interval of 400 ms allows 200 for holding the button and then 200 for the wait.
    return QApplication::doubleClickInterval() / 2;
}

} // namespace

PreviewZoom::PreviewZoom(MainScene& scene) : m_scene(scene)
{
    m_animation.setKeyValues({{0, 0.0}, {1, 1.0}});
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& share) {
        PreviewGeometry frame = m_start.Towards(m_end, share.toDouble());
        // A frame outside the limits is skipped, not clamped; the finished handler still sets the
        // end.
        if (m_animation.state() != QAbstractAnimation::Running ||
            !frame.IsWithinLimits(Preview()->ImageSize(), Preview()->scale()))
            return;
        // The way between two bounded places need not be bounded itself: an image that shrinks below the area is
        // centred on the way there.
        if (m_boundFrames && !m_fitMode)
            frame = frame.Bounded(Preview()->ImageSize(), m_scene.PreviewRect());
        Preview()->SetGeometry(frame);
    });
    // Only an animation that runs out gets here. Stopping one does not emit finished, so an
    // interrupted move never runs its callback.
    connect(&m_animation, &QVariantAnimation::finished, this, [this] { MoveTo(m_end, false, std::move(m_whenDone)); });

    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &PreviewZoom::singleClickDetector);
}

PreviewItem* PreviewZoom::Preview() const
{
    return m_scene.State() == SceneState::SinglePreview ? m_scene.Preview() : nullptr;
}

void PreviewZoom::Stop()
{
    m_animation.stop();
    m_clickTimer.stop();
}

PreviewGeometry PreviewZoom::FitGeometry(const PreviewItem& preview) const
{
    return PreviewGeometry::Fit(preview.ImageSize(), m_scene.PreviewRect(), DevicePixelRatio());
}

PreviewGeometry PreviewZoom::OneToOneGeometry(const PreviewItem& preview) const
{
    // The position is rounded to whole logical pixels, while the scale stays exact.
    const auto centred =
        PreviewGeometry::Pinned(preview.boundingRect().center(), m_scene.PreviewRect().center(), OneToOneScale());
    return {centred.position.toPoint(), centred.scale};
}

void PreviewZoom::MoveTo(const PreviewGeometry& end, bool animate, std::function<void()> whenDone, bool boundFrames)
{
    // Stopped before anything is read, so that a new move starts from the geometry reached so far
    // and replaces the old end and callback together.
    m_animation.stop();
    if (animate && m_scene.AnimationDuration() > 0) {
        m_start = Preview()->Geometry();
        m_end = end;
        m_boundFrames = boundFrames;
        m_whenDone = std::move(whenDone);
        m_animation.setDuration(m_scene.AnimationDuration());
        m_animation.start();
        return;
    }
    // Fit mode takes the end even outside the limits. Otherwise such an end leaves the preview
    // where it is, and the callback runs all the same.
    if (m_fitMode || end.IsWithinLimits(Preview()->ImageSize(), Preview()->scale()))
        Preview()->SetGeometry(end);
    if (whenDone)
        whenDone();
}

void PreviewZoom::ZoomToFit()
{
    // Also while a preview opens, which then ends fitted.
    m_fitMode = true;
    if (!Preview())
        return;
    MoveTo(FitGeometry(*Preview()), true, [this] { emit ZoomWasFit(Preview()->scale()); });
}

void PreviewZoom::FitAtOnce()
{
    m_fitMode = true;
    if (!Preview())
        return;
    MoveTo(FitGeometry(*Preview()), false);
}

QPointF PreviewZoom::VisibleMiddle() const
{
    // What lies under the docks and the tool bar counts as visible too.
    return (Preview()->sceneBoundingRect() & m_scene.sceneRect()).center();
}

PreviewGeometry PreviewZoom::Zoomed(QPointF scenePoint, double scale) const
{
    // Bounding comes after the zoom, so near an edge the image may shift away from the pinned
    // point.
    return Preview()->Geometry().ZoomedAbout(scenePoint, scale).Bounded(Preview()->ImageSize(), m_scene.PreviewRect());
}

void PreviewZoom::ZoomTo(QPointF scenePoint, double scale, bool animate, bool boundFrames)
{
    m_fitMode = false;
    MoveTo(
        Zoomed(scenePoint, scale), animate,
        [this, scale] {
            // An exact comparison works because the one-to-one callers pass OneToOneScale() on
            // unrounded.
            if (scale == OneToOneScale())
                emit ZoomWasSetToOneToOne();
        },
        boundFrames);
}

void PreviewZoom::SetZoomLevel(bool animate, double scale)
{
    if (Preview())
        ZoomTo(VisibleMiddle(), scale, animate);
}

void PreviewZoom::ZoomOneToOne()
{
    SetZoomLevel(true, OneToOneScale());
}

void PreviewZoom::ApplyZoomStep(double factor)
{
    if (!Preview())
        return;
    // Taken from the scale shown now: a step during an animation builds on what has been reached,
    // not on that animation's end.
    const double scale = Preview()->scale() * factor;
    m_fitMode = false;
    MoveTo(Zoomed(VisibleMiddle(), scale), true);
    emit StepZoom(scale);
}

void PreviewZoom::Wheel(QPointF scenePoint, int delta)
{
    if (!Preview())
        return;
    CountUsageEvent("PreviewWheel");
    if (const int turn = m_wheel.Add(delta, kWheelThreshold)) {
        const double scale = Preview()->scale() * (turn > 0 ? kWheelIn : kWheelOut);
        m_fitMode = false;
        MoveTo(Zoomed(scenePoint, scale), false);
        emit StepZoom(scale);
    }
}

void PreviewZoom::FollowResize(QPointF shift)
{
    if (PreviewItem* preview = Preview(); preview && !m_fitMode)
        preview->SetGeometry({preview->pos() + shift, preview->scale()});
}

void PreviewZoom::Recenter(QPointF imagePoint)
{
    if (!Preview() || m_fitMode)
        return;
    // Pinned to the middle of the whole scene, but then bounded by the preview's area.
    const auto centred = PreviewGeometry::Pinned(imagePoint, m_scene.sceneRect().center(), Preview()->scale());
    MoveTo(centred.Bounded(Preview()->ImageSize(), m_scene.PreviewRect()), false);
}

PreviewZoom::Focus PreviewZoom::CurrentFocus() const
{
    // Read without the state check of Preview(), so the scene must have a preview here.
    const PreviewItem& preview = *m_scene.Preview();
    const QPointF middle = preview.Geometry().ToImage(m_scene.PreviewRect().center());
    // Keeps the division defined for an empty image. The point (1000, 1500) of a 4000 x 3000 image
    // becomes (0.25, 0.5), which Place turns into (500, 500) on one of 2000 x 1000.
    const QSize size = preview.ImageSize().expandedTo({1, 1});
    return {{middle.x() / size.width(), middle.y() / size.height()}, preview.scale()};
}

void PreviewZoom::Place(const std::optional<Focus>& focus)
{
    PreviewItem* preview = Preview();
    if (!preview)
        return;
    const bool zooming = m_animation.state() == QAbstractAnimation::Running;
    if (m_fitMode && zooming) {
        // A running zoom only gets a new end: its later frames head there, without a jump now.
        m_end = FitGeometry(*preview);
    } else if (m_fitMode) {
        preview->SetGeometry(FitGeometry(*preview));
    } else if (focus) {
        const QSize size = preview->ImageSize();
        const QPointF middle(focus->middle.x() * size.width(), focus->middle.y() * size.height());
        preview->SetGeometry(PreviewGeometry::Pinned(middle, m_scene.PreviewRect().center(), focus->scale));
    } else {
        preview->SetGeometry(preview->Geometry());
    }
}

void PreviewZoom::OnPress(QPointF scenePoint, bool onPreview)
{
    ++m_pressCount;
    // A press off the preview leaves the count above zero, so its release is no click, even over
    // the preview.
    if (onPreview && Preview()) {
        m_pressCount = 0;
        m_pressPosition = scenePoint;
        m_pressClock.start();
    }
}

void PreviewZoom::OnRelease(QPointF scenePoint, bool onPreview)
{
    // A click already waiting is the one that counts.
    if (m_clickTimer.isActive() || !Preview())
        return;
    if (onPreview && m_pressCount == 0 &&
        (scenePoint - m_pressPosition).manhattanLength() < QApplication::startDragDistance() &&
        m_pressClock.isValid() && m_pressClock.elapsed() < ClickTimeMs()) {
        m_clickPosition = scenePoint;
        m_clickTimer.start(ClickTimeMs());
    }
}

void PreviewZoom::singleClickDetector()
{
    // A press since, as the second of a double click, takes the click back.
    if (!Preview() || std::exchange(m_pressCount, 0) != 0)
        return;
    CountUsageEvent("PreviewSingleClick");
    // Any scale not exactly equal to one to one goes to one to one about the click.
    if (Preview()->scale() == OneToOneScale())
        ZoomToFit();
    else
        ZoomTo(m_clickPosition, OneToOneScale(), true, false);
}
