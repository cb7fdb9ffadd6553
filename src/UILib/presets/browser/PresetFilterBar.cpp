/*
 * Builds the tab buttons and the search field below them, and ties both to the scene. A click on a
 * tab goes to the scene, and the buttons take their checked state back from the scene's active
 * filter when it reports a change. The search button's toggle starts a slide of the field's
 * maximum height, and the end of that slide settles the field's visibility and the focus.
 */
#include "UILib/presets/browser/PresetFilterBar.h"

#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/widgets/inputs/LineEditWithButton.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolButton>

namespace {

using Tab = PresetFilter::Tab;

constexpr int kSlideMs = 100;

// The texts are stored untranslated and go through tr() when the buttons are built, so their
// translation context has to match the class name.
struct TabButton {
    const char* text;
    const char* toolTip;
    Tab tab;
    // Left null for a tab that does not go by it; the checked state then depends on the tab alone.
    FourCC filterMode = {};
};

/// In the order in which they stand in the bar.
constexpr TabButton kTabButtons[] = {
    {QT_TRANSLATE_NOOP("PresetFilterBar", "All"),
     QT_TRANSLATE_NOOP("PresetFilterBar", "Show all presets, including user presets"), Tab::All},
    {QT_TRANSLATE_NOOP("PresetFilterBar", "Color"),
     QT_TRANSLATE_NOOP("PresetFilterBar", "Show presets that emulate Color film"), Tab::ByFilterMode,
     FilterMode::ColorFilm},
    {QT_TRANSLATE_NOOP("PresetFilterBar", "B&&&W"),
     QT_TRANSLATE_NOOP("PresetFilterBar", "Show presets that emulate Black & White film"), Tab::ByFilterMode,
     FilterMode::BlackAndWhite},
    {QT_TRANSLATE_NOOP("PresetFilterBar", "Favorite"),
     QT_TRANSLATE_NOOP("PresetFilterBar", "Show presets that have been marked as favorites"), Tab::Favorite},
    {QT_TRANSLATE_NOOP("PresetFilterBar", "User"), QT_TRANSLATE_NOOP("PresetFilterBar", "Show user presets"),
     Tab::User},
    {QT_TRANSLATE_NOOP("PresetFilterBar", "Recent"), QT_TRANSLATE_NOOP("PresetFilterBar", "Show recently used presets"),
     Tab::Recent},
};

QIcon SearchIcon(bool open)
{
    return LoadStateIcon(open ? ":/icons/search-active.png" : ":/icons/search.png", ":/icons/search-active.png");
}

} // namespace

PresetFilterBar::PresetFilterBar(SettingsScene& scene, QWidget* view)
    : m_searchButton(new QToolButton), m_searchField(new LineEditWithButton), m_searchRow(new QHBoxLayout),
      m_slide(m_searchField, "maximumHeight")
{
    m_searchButton->setObjectName("presetSearchButton");
    m_searchButton->setCheckable(true);
    m_searchButton->setAutoRaise(true);
    m_searchButton->setIcon(SearchIcon(false));
    m_searchField->setFont(UIFont(FontRole::Normal));
    m_searchField->setMaximumHeight(0);
    m_slide.setDuration(kSlideMs);

    // The field stands in the middle of its row, which has room below it while it is open.
    m_searchRow->setContentsMargins({});
    m_searchRow->addStretch();
    m_searchRow->addWidget(m_searchField);
    m_searchRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(2);
    layout->addLayout(BuildTabRow(scene));
    layout->addLayout(m_searchRow);
    // A maximum height of 0 alone would leave the closed field reachable with the Tab key.
    m_searchField->hide();

    connect(m_searchButton, &QToolButton::toggled, this, &PresetFilterBar::SetSearchOpen);
    connect(m_searchField, &QLineEdit::textChanged, &scene, &SettingsScene::filterTextChanged);
    connect(&m_slide, &QPropertyAnimation::finished, this, [this, view] {
        // The field stays visible until a closing slide has run out. Stopping a slide does not
        // emit this signal, so one cut short by another toggle cannot hide the field too early.
        m_searchField->setVisible(m_searchButton->isChecked());
        (m_searchButton->isChecked() ? m_searchField : view)->setFocus();
    });
}

QLayout* PresetFilterBar::BuildTabRow(SettingsScene& scene)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addStretch();
    for (const TabButton& choice : kTabButtons) {
        auto* action = new QAction(tr(choice.text), this);
        action->setToolTip(tr(choice.toolTip));
        action->setCheckable(true);
        auto* button = new QToolButton;
        button->setObjectName("NavigatorZoomButton");
        button->setDefaultAction(action);
        row->addWidget(button);

        // Unlike toggled, triggered is not emitted by setChecked, so updating the buttons below
        // does not call ShowTab again.
        connect(action, &QAction::triggered, &scene,
                [&scene, choice] { scene.ShowTab(choice.tab, choice.filterMode); });
        connect(&scene, &SettingsScene::tabChanged, action, [&scene, action, choice] {
            const PresetFilter& filter = scene.ActiveFilter();
            // Two buttons share Tab::ByFilterMode, so the tab alone would check both; the filter
            // mode tells them apart.
            action->setChecked(filter.tab == choice.tab &&
                               (choice.filterMode.IsNull() || choice.filterMode == filter.filterMode));
        });
    }
    row->addWidget(m_searchButton);
    row->addStretch();
    return row;
}

void PresetFilterBar::SetSearchOpen(bool open)
{
    // Closing empties the field, and its textChanged signal carries that on to the scene.
    if (open)
        CountUsageEvent("searchBoxUsed");
    else
        m_searchField->clear();

    m_searchButton->setIcon(SearchIcon(open));
    m_searchRow->setContentsMargins(0, 0, 0, open ? 2 : 0);
    // The field must be visible for its growth to be seen; on closing it already is, unless its
    // slide has yet to show it.
    m_searchField->show();
    m_slide.stop();
    // Starting from the present height keeps a toggle in mid-slide from jumping: closed at 12 on
    // the way to 24, the field goes from 12 back to 0.
    m_slide.setStartValue(m_searchField->maximumHeight());
    m_slide.setEndValue(open ? m_searchField->minimumSizeHint().height() + 2 : 0);
    m_slide.start();
}

// Leaves the height alone, since the slide owns its maximum.
void PresetFilterBar::SetSearchFieldWidth(int width)
{
    m_searchField->setMinimumWidth(width);
    m_searchField->setMaximumWidth(width);
}
