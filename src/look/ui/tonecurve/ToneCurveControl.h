#pragma once

#include "UILib/widgets/controls/ParameterControl.h"
#include "look/curves/ToneCurveModel.h"

#include <functional>

class CurveCanvas;
class QBoxLayout;
class QComboBox;
class QDoubleSpinBox;
class SliderControl;

/// Edits the four lines of the tone curve: by points on a canvas or in number boxes, with three eyedroppers, and with
/// four sliders that bend the current channel.
class ToneCurveControl : public ParameterControl {
    Q_OBJECT

public:
    /// `mono` offers the master curve alone, as "Gray".
    explicit ToneCurveControl(bool mono);
    ~ToneCurveControl() override;

    QVector<FourCC> GetKeys() const override;
    void SetValueWithKey(FourCC key, const QVariant& value) override;

    void SetChannel(int channel);

    /// Ask for a curve file, and write or read it.
    void Save();
    void Load();

public slots:
    /// Every channel back to its straight line, reported as one undo step.
    void Reset();

signals:
    /// True while an eyedropper waits for its click.
    void ChangeShowOriginal(bool show);

private:
    QLayout* BuildChannelRow(bool mono);
    QWidget* AddEyedropper(QBoxLayout& row, const QString& icon, const QString& toolTip,
                           std::function<void(const OVColor&)> setPoint);
    QLayout* BuildCanvasGrid();
    QLayout* BuildPointRow();
    QDoubleSpinBox* AddPointBox(QBoxLayout& row, const QString& label, const QString& toolTip);
    void AddSliders(QBoxLayout& column);

    void ShowReadOut(float x, float y, bool valid, bool readOnly);
    void UpdateSlidersFromValues();
    void sliderChanged(FourCC index, const QVariant& value);
    void ReportChannel(int channel);
    /// Shows and reports every channel, as one undo step.
    void CommitAllChannels();

    ToneCurveModel m_model;
    CurveCanvas* m_canvas;
    QComboBox* m_channelCombo = nullptr;
    QDoubleSpinBox* m_inputBox = nullptr;
    QDoubleSpinBox* m_outputBox = nullptr;
    std::array<SliderControl*, 4> m_sliders{}; ///< Each has its index for a key.
};
