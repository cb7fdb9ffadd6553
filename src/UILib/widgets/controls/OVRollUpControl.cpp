/*
 * Builds a panel from a title row and a content frame that a click on the title row can open and
 * close. The open state lives in the preferences: `Toggle` shows and stores a new state, while
 * adding content shows the stored one again. An optional on/off switch supplies the panel's only
 * parameter; its value enables the content and sets the look of the title. An optional reset
 * button puts the controls within the content back to their defaults.
 */
#include "UILib/widgets/controls/OVRollUpControl.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/controls/CheckboxControl.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/ToolBarStyle.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kTitlePixmapWidth = 50;
constexpr const char* kPlainButtonSheet = "QToolButton#RollUpButton { border:none; background:transparent; }";

} // namespace

// The settings key holds the product and the title, so a panel titled "Blur" ends in
// "::Blur::visible", and panels of equal title in one product share a state. `name` serves only
// the usage counters.
OVRollUpControl::OVRollUpControl(const QString& title, const QString& name, QWidget* parent,
                                 const RollUpOptions& options)
    : ParameterControl(parent), m_options(options), m_name(name),
      m_settingsKey(QString("%1/%2::%3::visible").arg(PrefGroup::FilterDialog, ProductName(), title)),
      m_contentLayout(new QVBoxLayout), m_contentFrame(MakeContentFrame(options.objectName, m_contentLayout))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_contentLayout->setSpacing(2);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 0, 3, 0);
    column->setSpacing(0);
    column->addLayout(BuildTitleRow(title));
    column->addWidget(m_contentFrame);
    if (options.collapsible) {
        m_separator = CreateLineFrame();
        m_separator->setObjectName(options.objectName);
        column->addWidget(m_separator);
    }
    if (options.hasOnOffSwitch)
        AddOnOffSwitch();
    if (options.hasResetButton)
        AddResetButton();

    // Comes after the title row and the separator are built, because a collapsible panel's arrow
    // and separator are used here.
    ApplyExpanded(LoadExpandedState());
    UsageStates()[QString("%1 RollUp state").arg(name)] = m_expanded ? "On" : "Off";
}

// Arrow, title and filler are all made here, so a click on any of them toggles a collapsible
// panel.
QToolButton* OVRollUpControl::MakeTitleRowButton()
{
    auto* button = new QToolButton;
    button->setObjectName("RollUpButton");
    if (m_options.collapsible)
        connect(button, &QToolButton::clicked, this, &OVRollUpControl::ShowHideChildren);
    return button;
}

QLayout* OVRollUpControl::BuildTitleRow(const QString& title)
{
    // The widgets are added in the same order either way; the direction alone mirrors the row.
    auto* row = new QBoxLayout(m_options.mirrored ? QBoxLayout::RightToLeft : QBoxLayout::LeftToRight);
    row->setContentsMargins(2, 0, 2, 0);
    if (m_options.mirrored)
        row->setAlignment(Qt::AlignRight);

    if (m_options.collapsible) {
        m_expandedIcon = LoadStateIcon(":/icons/D-Arrow-Side-Passive", ":/icons/D-Arrow-Side-Hover");
        const QString collapsed = m_options.mirrored ? ":/icons/L-Arrow-Side-" : ":/icons/R-Arrow-Side-";
        m_collapsedIcon = LoadStateIcon(collapsed + "Passive", collapsed + "Hover");
        m_arrowButton = MakeTitleRowButton();
        m_arrowButton->setAutoRaise(true);
        m_arrowButton->setContentsMargins(0, 3, 0, 0);
        m_arrowButton->setStyleSheet(kPlainButtonSheet);
        row->addWidget(m_arrowButton, 0, Qt::AlignLeft);
    }

    m_titleButton = MakeTitleRowButton();
    // A single ampersand would mark a shortcut key: "Black & White" must be passed as "Black &&
    // White" to show as written.
    m_titleButton->setText(QString(title).replace('&', "&&"));
    m_titleButton->setContentsMargins({});
    // Kept so that `SetTitleDisabledLook` can restore it when the panel is switched on again.
    m_titleStyleSheet = MakeFontStyleSheet("*", m_options.titleFontSize, "border:none; background:transparent;");
    m_titleButton->setStyleSheet(m_titleStyleSheet);
    row->addWidget(m_titleButton, 0, m_options.mirrored ? Qt::AlignRight : Qt::AlignLeft);

    m_pixmapLabel = new QLabel;
    // Takes next to no room until `SetTitlePixmap` raises the limit.
    m_pixmapLabel->setMaximumWidth(1);
    row->addWidget(m_pixmapLabel);

    // Takes up the spare width, so that the empty part of the row also reacts to clicks.
    QToolButton* filler = MakeTitleRowButton();
    filler->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    filler->setMinimumWidth(1);
    filler->setStyleSheet(kPlainButtonSheet);
    row->addWidget(filler, 1);

    m_toolBar = new QToolBar("RollUpToolBar", this);
    m_toolBar->setContentsMargins({});
    m_toolBar->setIconSize({16, 16});
    auto* narrowStyle = new ToolBarStyle;
    // `setStyle` does not take ownership, so the panel becomes the style's parent and deletes it.
    narrowStyle->setParent(this);
    m_toolBar->setStyle(narrowStyle);
    m_toolBar->setStyleSheet("QToolBar {spacing: 1px; border: 0px }");
    row->addWidget(m_toolBar, 0, Qt::AlignRight);
    return row;
}

void OVRollUpControl::AddOnOffSwitch()
{
    QIcon icon = LoadStateIcon(":/icons/switched-off.png", ":/icons/switched-off-hover.png");
    // These pixmaps serve the checked state, so the button changes its picture without further
    // code.
    icon.addPixmap(LoadHiDpiPixmap(":/icons/switched-on.png"), QIcon::Normal, QIcon::On);
    icon.addPixmap(LoadHiDpiPixmap(":/icons/switched-on-hover.png"), QIcon::Active, QIcon::On);

    auto* onOffSwitch = new CheckboxControl(m_options.switchKey, icon, m_options.switchToolTip);
    onOffSwitch->SetEnableDisableToolTip(true);
    SetOnOffSwitch(onOffSwitch);
    AddToolBarWidget(onOffSwitch);
}

void OVRollUpControl::AddResetButton()
{
    m_resetButton = new QToolButton;
    m_resetButton->setObjectName("filterResetButton");
    m_resetButton->setAutoRaise(true);
    m_resetButton->setIcon(
        LoadStateIcon(":/icons/filterreset_normal", ":/icons/filterreset_active", ":/icons/filterreset_disabled"));
    m_resetButton->setToolTip(tr("Reset controls in this panel to their default state"));
    connect(m_resetButton, &QToolButton::clicked, this, &OVRollUpControl::Reset);
    AddToolBarWidget(m_resetButton);
}

// The layout sits in an inner widget, named "PanelWidget" if the frame is "Panel". The outer frame
// is what the panel shows, hides, enables and gives a margin.
QFrame* OVRollUpControl::MakeContentFrame(const QString& name, QLayout* layout)
{
    auto* content = new QWidget;
    content->setObjectName(name + "Widget");
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->setContentsMargins({});
    content->setLayout(layout);

    auto* frame = new QFrame;
    frame->setObjectName(name);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins({});
    frameLayout->addWidget(content);
    return frame;
}

// Without a switch there are no keys, which is also what keeps `SetValueWithKey` from using a null
// switch.
QVector<FourCC> OVRollUpControl::GetKeys() const
{
    return m_onOffSwitch ? m_onOffSwitch->GetKeys() : QVector<FourCC>();
}

void OVRollUpControl::SetValueWithKey(FourCC key, const QVariant& value)
{
    if (!GetKeys().contains(key))
        return;
    // Blocks the panel's own signals, not the switch's: the handler from `SetOnOffSwitch` may
    // still run, but neither the value nor an undo step goes out.
    const QSignalBlocker blocker(this);
    m_onOffSwitch->SetValueWithKey(key, value);
    // Needed besides that handler, because a switch that already has the value need not signal.
    ShowSwitchState(value.toBool());
}

void OVRollUpControl::SetOnOffSwitch(ParameterControl* onOffSwitch)
{
    m_onOffSwitch = onOffSwitch;
    connect(onOffSwitch, &ParameterControl::ValueChanged, this, [this](FourCC key, const QVariant& value) {
        // The panel's look changes first, then the value goes out, and the undo step follows once
        // listeners have the value.
        ShowSwitchState(value.toBool());
        emit ValueChanged(key, value);
        emit AddUndoStep();
    });
}

void OVRollUpControl::ShowSwitchState(bool on)
{
    // The title row lies outside this frame, so the switch stays usable for turning the panel on
    // again. The reset button lies there too and is disabled separately.
    m_contentFrame->setEnabled(on);
    SetTitleDisabledLook(!on);
}

void OVRollUpControl::SetTitleDisabledLook(bool off)
{
    if (m_resetButton)
        m_resetButton->setEnabled(!off);
    const QString sheet = off ? MakeFontStyleSheet("QToolButton", m_options.titleFontSize,
                                                   " color: gray; border:none; background: transparent ") +
                                    "QToolButton QWidget { color: black;}"
                              : m_titleStyleSheet;
    // Setting a sheet is slow, and the switch's value is pushed with every change of image.
    if (sheet == m_titleButton->styleSheet())
        return;
    // A new sheet can change the widget's font, so the font is read beforehand and put back for
    // the grey look.
    const QFont font = m_titleButton->font();
    m_titleButton->setStyleSheet(sheet);
    if (off)
        m_titleButton->setFont(font);
}

void OVRollUpControl::AddWidget(QWidget* widget)
{
    m_contentLayout->addWidget(widget);
    ApplyExpanded(LoadExpandedState());
}

void OVRollUpControl::AddWidgetCentered(QWidget* widget)
{
    AddWidget(widget);
    // The widget must already be in the layout for its alignment to be set.
    m_contentLayout->setAlignment(widget, Qt::AlignCenter);
}

void OVRollUpControl::AddLayout(QLayout* addedLayout)
{
    // Unlike `AddWidget`, this also removes the panel's own side margins, for everything in it.
    layout()->setContentsMargins({});
    m_contentLayout->setContentsMargins({});
    m_contentLayout->addLayout(addedLayout);
    ApplyExpanded(LoadExpandedState());
}

void OVRollUpControl::AddSpacing(int pixels)
{
    m_contentLayout->addSpacing(pixels);
}

void OVRollUpControl::AddContentMargin(int pixels)
{
    // Adds to the margins already there: calls with 4 and then 2 widen each side by 6.
    m_contentFrame->setContentsMargins(m_contentFrame->contentsMargins() + pixels);
}

QWidget* OVRollUpControl::GetContentWidget() const
{
    return m_contentFrame;
}

void OVRollUpControl::AddToolBarWidget(QWidget* widget)
{
    m_toolBar->addWidget(widget);
}

void OVRollUpControl::AddAction(QAction* action)
{
    m_toolBar->addAction(action);
    // The size only grows: from 16x16, an icon of 24x20 makes it 24x20, and a smaller one added
    // later leaves it so. Icons count up to 100x100.
    m_toolBar->setIconSize(m_toolBar->iconSize().expandedTo(action->icon().actualSize({100, 100})));
}

void OVRollUpControl::SetTitlePixmap(const QPixmap& pixmap)
{
    // Kept so that the picture can be hidden and shown again.
    m_titlePixmap = pixmap;
    m_pixmapLabel->setMaximumWidth(kTitlePixmapWidth);
    ShowTitlePixmap(true);
}

void OVRollUpControl::ShowTitlePixmap(bool show)
{
    m_pixmapLabel->setPixmap(show ? m_titlePixmap : QPixmap());
}

void OVRollUpControl::SetTitlePixmapToolTip(const QString& text)
{
    m_pixmapLabel->setToolTip(text);
}

void OVRollUpControl::ApplyExpanded(bool expanded)
{
    m_expanded = expanded;
    // Arrow and separator exist only in a collapsible panel. Any other keeps its content shown,
    // whatever state was loaded.
    if (!m_options.collapsible) {
        m_contentFrame->show();
        return;
    }
    m_contentFrame->setVisible(expanded);
    // The line stands in for the content while the panel is closed.
    m_separator->setVisible(!expanded);
    m_arrowButton->setIcon(expanded ? m_expandedIcon : m_collapsedIcon);
}

bool OVRollUpControl::LoadExpandedState() const
{
    return ReadSwitch(OpenPreferences().value(m_settingsKey), m_options.expandedByDefault);
}

void OVRollUpControl::SaveExpandedState(bool expanded)
{
    QSettings store = OpenPreferences();
    // The store is written out whole with every change, and some panels are closed at every start.
    if (store.contains(m_settingsKey) && ReadSwitch(store.value(m_settingsKey), !expanded) == expanded)
        return;
    store.setValue(m_settingsKey, expanded);
}

bool OVRollUpControl::HasStoredExpandedState() const
{
    return OpenPreferences().contains(m_settingsKey);
}

void OVRollUpControl::ShowHideChildren()
{
    // Flips the stored state, not `m_expanded`.
    Toggle(!LoadExpandedState());
}

void OVRollUpControl::HideChildren()
{
    // A panel that is already closed still counts the event and emits the signal.
    Toggle(false);
}

void OVRollUpControl::Toggle(bool expanded)
{
    ApplyExpanded(expanded);
    // Stored before the signal goes out, so a listener that reads the preferences finds the new
    // state.
    SaveExpandedState(expanded);
    CountUsageEvent(QString("%1 RollUp %2").arg(m_name, expanded ? "shown" : "hidden"));
    emit VisibilityToggled(expanded, this);
}

void OVRollUpControl::Reset()
{
    // Listeners hear of the reset before any control has changed.
    emit ResetWasPressed();
    // The search goes through all levels, so controls within nested panels are reset too. The
    // panel's own switch sits in the tool bar, outside the frame, and keeps its value. An
    // exclusion covers just the control itself, not those inside it.
    for (ParameterControl* control : m_contentFrame->findChildren<ParameterControl*>()) {
        if (!m_excludedFromReset.contains(control))
            control->setToDefault();
    }
    CountUsageEvent(QString("%1 reset").arg(m_name));
}
