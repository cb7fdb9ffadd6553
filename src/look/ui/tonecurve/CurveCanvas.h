#pragma once

#include "look/curves/ToneCurveModel.h"

#include <QWidget>

/// The square on which one channel's points are added by a click, dragged, and removed by dragging them out.
class CurveCanvas : public QWidget {
    Q_OBJECT

public:
    /// Edits `model` in place, which must outlive it. `mono` hides the colour curves.
    CurveCanvas(ToneCurveModel& model, bool mono, QWidget* parent = nullptr);

    int Channel() const { return m_channel; }
    void SetChannel(int channel);

    /// Move the selected point to a percentage. An input that is taken gives way to a free neighbour.
    void changeInput(double percent);
    void changeOutput(double percent);

    /// Emits the read-out of the selected point, or a blank one.
    void ReadOutSelection();

signals:
    void curveChanged();
    /// What the Input and Output boxes should show, in 0..1: blank unless `valid`, and disabled when `readOnly`.
    void mouseMoved(float x, float y, bool valid, bool readOnly);
    void AddUndoStep();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const ToneCurveModel::PointMap& Points() const { return m_model.Points(m_channel); }
    float SelectedX() const { return m_model.SelectedX(m_channel); }
    bool HasSelection() const { return SelectedX() != ToneCurveModel::kNoSelection; }
    bool IsTakenByAnother(float x) const { return x != SelectedX() && Points().contains(x); }

    /// Undoes the canvas's half turn, if it has one. The operations below take such positions.
    QPoint Upright(QPoint position) const;
    CurvePoint ToModel(QPoint position) const;
    /// The x of the nearest point within reach.
    std::optional<float> PointAt(QPoint position) const;

    void DragTo(QPoint position, int direction);
    /// Puts `point` in the selected point's place, and selects it.
    void ReplaceSelected(CurvePoint point);
    void RemoveSelected();

    ToneCurveModel& m_model;
    bool m_mono;
    int m_channel = kMasterCurve;
    bool m_dragging = false;
    bool m_endPointDrag = false; ///< The first and the last point cannot be dragged out.
    QPoint m_grabOffset;         ///< From the pointer to the grabbed point.
    int m_lastPointerX = 0;
};
