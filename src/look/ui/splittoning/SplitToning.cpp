/*
 * Joins two draggable handles, two colour controls and two strength controls into one parameter
 * control with six keys. Values from outside arrive in SetValueWithKey and edits of the inner
 * controls in OnEdited; both end in Store, which updates m_inks, the handles and the ramp. A drag
 * writes its position into m_inks directly and redraws at once, while the report to the outside
 * waits for a short timer or the release. The ramp is rendered by m_task, whose finished image
 * goes to the bar.
 */
#include "look/ui/splittoning/SplitToning.h"

#include "FrameworkLib/product/Locale.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/filter/LookKeys.h"
#include "look/ui/controls/DynamicColorControl.h"
#include "look/ui/splittoning/InkHandle.h"
#include "look/ui/splittoning/SplitToningBar.h"

#include <QBoxLayout>
#include <QTimer>

namespace {

struct InkKeys {
    FourCC strength, color, position;
};

// The index of an ink here is also its index in m_inks, m_widgets and m_unreportedMoves, which the
// header sizes for two.
constexpr std::array kInkKeys{InkKeys{Key::Ink1Strength, Key::Ink1Color, Key::Ink1Position},
                              InkKeys{Key::Ink2Strength, Key::Ink2Color, Key::Ink2Position}};
constexpr int kInks = kInkKeys.size();

// In locales other than the fallback the measured width grows by 15 percent and is cut to a whole
// number: 50 becomes 57.
int LabelWidth()
{
    constexpr double kRoomForTranslations = 1.15;
    const int width =
        GetMaxTextWidth({SplitToning::tr("Color 1"), SplitToning::tr("Color 2"), SplitToning::tr("Strength")});
    return CurrentLocaleName() == kFallbackLocaleName ? width : int(width * kRoomForTranslations);
}

} // namespace

// The order matters: AddInk makes its handle a child of the bar, and SelectInk touches the widgets
// of both inks, so it has to wait for the second AddInk.
SplitToning::SplitToning(const WindowSessionLink& session, OVThreadPool& tasks)
    : m_session(session), m_bar(new SplitToningBar), m_task(tasks)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_bar);
    AddInk(0, tr("Color 1"), tr("The first color tone"), tr("Amount of the first color to use"));
    AddInk(1, tr("Color 2"), tr("The second color tone"), tr("Amount of the second color to use"));
    SelectInk(0);

    // Queued, so the bar takes the image from its own event loop and not in the middle of the
    // emit.
    connect(&m_task, &UpdateGradientThread::complete, m_bar, &SplitToningBar::SetGradient, Qt::QueuedConnection);
}

// The base class deletes the child widgets after this class's members are destroyed, so the
// connections to this object have to be cut here.
SplitToning::~SplitToning()
{
    // A number box that loses the focus while the children go would report to members that are gone already.
    for (const ParameterControl* control : findChildren<ParameterControl*>())
        control->disconnect(this);
}

QVector<FourCC> SplitToning::GetKeys() const
{
    QVector<FourCC> keys;
    for (const InkKeys& ink : kInkKeys)
        keys << ink.strength << ink.color << ink.position;
    return keys;
}

void SplitToning::SetValueWithKey(FourCC key, const QVariant& value)
{
    // A foreign key stops here; otherwise it would reach the controls and cost a new render in
    // Store.
    if (!GetKeys().contains(key))
        return;
    // Both inks' controls are offered the key, whichever ink it belongs to. Position keys have no
    // control of their own: for them Store does the work by moving the handle.
    for (const InkWidgets& widgets : m_widgets) {
        widgets.strength->SetValueWithKey(key, value);
        widgets.color->SetValueWithKey(key, value);
    }
    Store(key, value);
}

void SplitToning::UpdateGradient()
{
    // Without a session the ramp is rendered as for a mode other than colour film.
    const IEditingSession* session = m_session.Get();
    const bool colorFilm =
        session && GetParamCode(session->CurrentParameters(), Key::FilterMode) == FilterMode::ColorFilm;
    m_task.Render({m_inks, colorFilm, m_bar->Strip().width()});
}

QSize SplitToning::sizeHint() const
{
    return {200, 60};
}

void SplitToning::AddInk(int ink, const QString& colorLabel, const QString& colorToolTip,
                         const QString& strengthToolTip)
{
    const InkKeys keys = kInkKeys[ink];
    InkWidgets& widgets = m_widgets[ink];
    // In no layout, because PlaceInks moves the handle by hand along the bar.
    widgets.handle = new InkHandle(m_bar);
    widgets.color = new DynamicColorControl(keys.color, colorLabel, colorToolTip, LabelWidth());
    widgets.strength = new IntSliderControl(keys.strength, tr("Strength"), strengthToolTip, 0, 100, LabelWidth());

    for (ParameterControl* control : {widgets.color, widgets.strength}) {
        layout()->addWidget(control);
        connect(control, &ParameterControl::ValueChanged, this, &SplitToning::OnEdited);
        connect(control, &ParameterControl::AddUndoStep, this, &ParameterControl::AddUndoStep);
    }
    connect(widgets.handle, &InkHandle::pressed, this, [this, ink] { SelectInk(ink); });
    connect(widgets.handle, &InkHandle::dragged, this, [this, ink](int x) {
        m_inks[ink].position = m_bar->PositionAt(x);
        // Every move adds one and starts one timer, and a timer takes one off before it reports.
        // After three moves and one timer the count is 2; a release then reports once and sets 0,
        // so the two late timers find nothing to do and no position follows the undo step.
        ++m_unreportedMoves[ink];
        QTimer::singleShot(1, this, [this, ink] {
            if (m_unreportedMoves[ink] > 0) {
                --m_unreportedMoves[ink];
                ReportPosition(ink);
            }
        });
        // Handle and ramp follow the pointer at once, without waiting for the report.
        PlaceInks();
        UpdateGradient();
    });
    connect(widgets.handle, &InkHandle::released, this, [this, ink] {
        // A release that comes before the timers, as on a busy loop, still closes the step after the last position.
        if (std::exchange(m_unreportedMoves[ink], 0) > 0)
            ReportPosition(ink);
        // Also sent after a plain click, when no position was reported.
        emit AddUndoStep();
    });
}

void SplitToning::SelectInk(int selected)
{
    // The other ink's rows go first, so that the pane never grows for a moment.
    for (const int ink : {kInks - 1 - selected, selected}) {
        m_widgets[ink].handle->SetSelected(ink == selected);
        m_widgets[ink].color->setVisible(ink == selected);
        m_widgets[ink].strength->setVisible(ink == selected);
    }
}

// Emits nothing itself, so values set from outside can pass through here without being reported
// back as edits.
void SplitToning::Store(FourCC key, const QVariant& value)
{
    for (int ink = 0; ink < kInks; ++ink) {
        if (key == kInkKeys[ink].color)
            m_inks[ink].color = value.toString();
        else if (key == kInkKeys[ink].strength)
            m_inks[ink].strength = value.toInt();
        else if (key == kInkKeys[ink].position)
            m_inks[ink].position = value.toInt();
    }
    ShowInks();
}

void SplitToning::OnEdited(FourCC key, const QVariant& value)
{
    // Listeners hear of the edit before the handles and the ramp show it.
    emit ValueChanged(key, value);
    Store(key, value);
}

void SplitToning::ReportPosition(int ink)
{
    // Reads the position when it runs, not when the move came: moves to 40, 45 and 50 before the
    // first timer are all reported as 50.
    emit ValueChanged(kInkKeys[ink].position, m_inks[ink].position);
    update();
}

void SplitToning::ShowInks()
{
    for (int ink = 0; ink < kInks; ++ink)
        m_widgets[ink].handle->SetColor(ColorFromText(m_inks[ink].color));
    PlaceInks();
    UpdateGradient();
}

// Depends on the bar's present geometry, which is why showEvent calls it again for positions
// stored before the layout was done.
void SplitToning::PlaceInks()
{
    for (int ink = 0; ink < kInks; ++ink)
        m_bar->Place(*m_widgets[ink].handle, m_inks[ink].position);
}

void SplitToning::showEvent(QShowEvent* event)
{
    // Only here, and when a position changes: a change of width alone leaves the handles where they stand.
    PlaceInks();
    ParameterControl::showEvent(event);
}
