#pragma once

#include "UILib/scene/WheelAccumulator.h"
#include "UILib/scene/preview/PreviewGeometry.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>
#include <optional>

class MainScene;
class PreviewItem;

/// Zooms and pans the scene's preview. Every operation does nothing unless the scene shows a single preview.
class PreviewZoom : public QObject {
    Q_OBJECT

public:
    explicit PreviewZoom(MainScene& scene);

    /// While it is on, the preview is fitted anew whenever its area changes. Any other zoom switches it off.
    bool IsFitMode() const { return m_fitMode; }
    void SetFitMode(bool on) { m_fitMode = on; }

    PreviewGeometry FitGeometry(const PreviewItem& preview) const;
    PreviewGeometry OneToOneGeometry(const PreviewItem& preview) const;

    void ZoomToFit();
    void FitAtOnce();
    /// These keep the middle of what is visible in place.
    void ApplyZoomStep(double factor);
    void ZoomOneToOne();
    void SetZoomLevel(bool animate, double scale);
    void Wheel(QPointF scenePoint, int delta);
    void Recenter(QPointF imagePoint);
    /// Moves a zoomed preview with the middle of a view that has changed its size; a fitted one is fitted anew.
    void FollowResize(QPointF shift);

    /// The middle of the view, as fractions of the image, and the zoom: what carries over to another image or area.
    struct Focus {
        QPointF middle;
        double scale;
    };
    Focus CurrentFocus() const;
    /// Fits the preview in fit mode; otherwise gives it the focus, if there is one.
    void Place(const std::optional<Focus>& focus);

    /// A short click on the preview toggles between fit and one to one, unless a second press follows elsewhere or as
    /// a double click. Clicks that come while one waits are not counted.
    void OnPress(QPointF scenePoint, bool onPreview);
    void OnRelease(QPointF scenePoint, bool onPreview);

    void Stop();

signals:
    void StepZoom(double scale);
    void ZoomWasFit(double scale);
    void ZoomWasSetToOneToOne();

private:
    PreviewItem* Preview() const;
    QPointF VisibleMiddle() const;
    PreviewGeometry Zoomed(QPointF scenePoint, double scale) const;
    /// Without `boundFrames`, only the end of an animation is held inside the area.
    void ZoomTo(QPointF scenePoint, double scale, bool animate, bool boundFrames = true);
    void MoveTo(const PreviewGeometry& end, bool animate, std::function<void()> whenDone = {}, bool boundFrames = true);
    void singleClickDetector();

    MainScene& m_scene;
    bool m_fitMode = false;
    QVariantAnimation m_animation;
    PreviewGeometry m_start;
    PreviewGeometry m_end;
    bool m_boundFrames = true;
    std::function<void()> m_whenDone;
    WheelAccumulator m_wheel;
    int m_pressCount = 0; ///< Of presses since the last on the preview.
    QPointF m_pressPosition;
    QElapsedTimer m_pressClock;
    QPointF m_clickPosition;
    QTimer m_clickTimer;
};
