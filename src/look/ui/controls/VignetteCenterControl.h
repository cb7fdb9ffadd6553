#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <functional>

/// A point of the picture, held as the text that `ParsePointText` reads: the user clicks the button, then the preview.
class VignetteCenterControl : public SingleKeyControl {
    Q_OBJECT

public:
    /// From a global position to fractions of the picture's width and height.
    using PointMapper = std::function<QPointF(QPoint)>;

    /// With a `labelWidth` of 0 the label takes its own width.
    VignetteCenterControl(FourCC key, PointMapper mapToImage, const QString& label, const QString& toolTip,
                          int labelWidth = 0);

protected:
    /// The point shows in the picture alone.
    void ShowValue(const QVariant&) override {}

private:
    void ReportPoint(QPointF point, bool final);
};
