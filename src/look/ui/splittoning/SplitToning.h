#pragma once

#include "UILib/widgets/controls/ParameterControl.h"
#include "look/ui/splittoning/UpdateGradientThread.h"

class InkHandle;
class SplitToningBar;
class WindowSessionLink;

/// Edits the two inks of the split toning: a handle for each stands on the toned grey ramp, and below it are the colour
/// and the strength of the one that was pressed last.
class SplitToning : public ParameterControl {
    Q_OBJECT

public:
    /// The ramp follows the filter mode of the window of `session`, and is rendered on `tasks`; both outlive the
    /// control.
    SplitToning(const WindowSessionLink& session, OVThreadPool& tasks);
    ~SplitToning() override;

    QVector<FourCC> GetKeys() const override;
    void SetValueWithKey(FourCC key, const QVariant& value) override;

    /// Renders the ramp again, for the window's present filter mode.
    void UpdateGradient();

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct InkWidgets {
        InkHandle* handle = nullptr;
        ParameterControl* color = nullptr;
        ParameterControl* strength = nullptr;
    };

    void AddInk(int ink, const QString& colorLabel, const QString& colorToolTip, const QString& strengthToolTip);
    void SelectInk(int selected);
    void Store(FourCC key, const QVariant& value);
    void OnEdited(FourCC key, const QVariant& value);
    void ShowInks();
    void PlaceInks();
    /// Reports where the ink's handle was dragged to.
    void ReportPosition(int ink);

    const WindowSessionLink& m_session;
    std::array<InkValues, 2> m_inks;
    std::array<int, 2> m_unreportedMoves{}; ///< Moves whose position the timer is still to report.
    std::array<InkWidgets, 2> m_widgets;
    SplitToningBar* m_bar;
    UpdateGradientThread m_task;
};
