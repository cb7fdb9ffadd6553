#pragma once

#include "UILib/scene/preview/PreviewGeometry.h"

#include <QPixmap>
#include <QVariantAnimation>

class PreviewItem;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;

/// The animation between the grid and the preview: the image flies out of its cell or back into it, the grid fades, and
/// the tool bar slides to its other place.
class PreviewTransition : public QObject {
    Q_OBJECT

public:
    struct Plan {
        bool opening = true;
        PreviewItem* preview = nullptr;
        PreviewGeometry from;
        PreviewGeometry to;
        QWidget* toolBar = nullptr; ///< May be null.
        QRect toolBarFrom;
        QRect toolBarTo;
        QPixmap mask; ///< Hangs below the tool bar, where the film strip will be or was.
    };

    PreviewTransition(QGraphicsScene& scene, QGraphicsItem& browser);

    void Start(const Plan& plan, int milliseconds);

    /// Lets a running opening end as a closing: the preview goes on to where it was going, but fades out.
    void TurnToClosing() { m_plan.opening = false; }

signals:
    void finished();

private:
    void Step(double share);

    QGraphicsItem& m_browser;
    QGraphicsPixmapItem* m_mask;
    Plan m_plan;
    QVariantAnimation m_animation;
};
