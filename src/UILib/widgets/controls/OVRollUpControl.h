#pragma once

#include "UILib/widgets/controls/ParameterControl.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QIcon>
#include <QPixmap>
#include <QSet>

class QFrame;
class QLabel;
class QToolBar;
class QToolButton;
class QVBoxLayout;

struct RollUpOptions {
    bool collapsible = true;
    bool expandedByDefault = true;
    bool mirrored = false;              ///< The title row runs from right to left.
    QString objectName = "RollUpFrame"; ///< Of the content frame, for the style sheet.
    FontRole titleFontSize = FontRole::Heading;
    bool hasResetButton = false;
    QString switchToolTip = {};
    bool hasOnOffSwitch = false;
    FourCC switchKey = {};
};

/// A titled panel of controls that collapses on a click and remembers whether it did. Its title row can hold a reset
/// button and an on/off switch; as a parameter control, the panel stands for that switch.
class OVRollUpControl : public ParameterControl {
    Q_OBJECT

public:
    /// `title` is shown and keys the stored state; the untranslated `name` goes into usage events.
    OVRollUpControl(const QString& title, const QString& name, QWidget* parent, const RollUpOptions& options);

    QVector<FourCC> GetKeys() const override;
    void SetValueWithKey(FourCC key, const QVariant& value) override;

    void AddWidget(QWidget* widget);
    void AddWidgetCentered(QWidget* widget);
    /// Also takes away the panel's margins.
    void AddLayout(QLayout* layout);
    void AddSpacing(int pixels);
    /// Widens the content frame's margins on all sides.
    void AddContentMargin(int pixels);
    QVBoxLayout* GetContentLayout() const { return m_contentLayout; }
    QWidget* GetContentWidget() const;

    /// These go to the far end of the title row.
    void AddToolBarWidget(QWidget* widget);
    void AddAction(QAction* action);

    /// Takes a control that stands elsewhere as the panel's switch.
    void SetOnOffSwitch(ParameterControl* onOffSwitch);

    /// A small picture beside the title.
    void SetTitlePixmap(const QPixmap& pixmap);
    void ShowTitlePixmap(bool show);
    void SetTitlePixmapToolTip(const QString& text);

    /// Greys the title and disables the reset button.
    void SetTitleDisabledLook(bool off);

    bool IsExpanded() const { return m_expanded; }
    /// Expands or collapses without storing or telling.
    void ApplyExpanded(bool expanded);
    bool LoadExpandedState() const;
    void SaveExpandedState(bool expanded);
    bool HasStoredExpandedState() const;

    /// Turn the stored state over, or collapse, as the user would.
    void ShowHideChildren();
    void HideChildren();

    /// Sets every control inside to its default, except the excluded ones. Closes no undo step.
    void Reset();
    void ExcludeFromReset(ParameterControl* control) { m_excludedFromReset.insert(control); }

    /// A frame called `name` around a widget called `name` + "Widget", which takes `layout`.
    static QFrame* MakeContentFrame(const QString& name, QLayout* layout);

signals:
    void VisibilityToggled(bool visible, OVRollUpControl* control);
    /// Comes before the controls are reset.
    void ResetWasPressed();

private:
    QLayout* BuildTitleRow(const QString& title);
    QToolButton* MakeTitleRowButton();
    void AddOnOffSwitch();
    void AddResetButton();
    void Toggle(bool expanded);
    void ShowSwitchState(bool on);

    RollUpOptions m_options;
    QString m_name;
    QString m_settingsKey;
    bool m_expanded = true;
    QVBoxLayout* m_contentLayout;
    QFrame* m_contentFrame;
    QFrame* m_separator = nullptr;
    QToolButton* m_arrowButton = nullptr;
    QIcon m_expandedIcon;
    QIcon m_collapsedIcon;
    QToolButton* m_titleButton = nullptr;
    QString m_titleStyleSheet; ///< Put back when the panel is switched on again.
    QLabel* m_pixmapLabel = nullptr;
    QPixmap m_titlePixmap;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_resetButton = nullptr;
    ParameterControl* m_onOffSwitch = nullptr;
    QSet<ParameterControl*> m_excludedFromReset;
};
