/*
 * Assembles the preset browser panel around one SettingsScene, which the filter bar, the view, the
 * column buttons and the selection methods all act on. Creating and deleting presets goes to the
 * SettingsManager instead, which gets this panel's dialogs and browser in the constructor. The
 * column count is written to the preferences on each click, while width, tab and filter mode are
 * saved in the destructor; the constructor reads them back through AddColumnButtons and
 * RestoreState.
 */
#include "UILib/presets/SettingsWidget.h"

#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/presets/PresetDialogs.h"
#include "UILib/presets/browser/CacheThumbnailSource.h"
#include "UILib/presets/browser/PresetFilterBar.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/presets/browser/SettingsSplitter.h"
#include "UILib/presets/browser/SettingsView.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr Preference<int> kColumns{"FilterDialog/PresetNumberColumns", 2};
constexpr Preference<int> kTab{"FilterDialog/SettingsLastTabUsed", 0};
constexpr Preference<int> kTabFilterMode{"FilterDialog/SettingsFilterModeFilter", CodeToInt(FilterMode::ColorFilm)};
constexpr Preference<int> kWidth{"FilterDialog/SettingsWidgetWidth"};

constexpr int kMinimumWidth = 300;
constexpr int kButtonGroupGap = 15;
constexpr QColor kBackground(25, 25, 25);

/// `icon` is completed by "normal" and "active".
QToolButton* AddTitleButton(QBoxLayout& row, const QString& icon, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setIcon(LoadStateIcon(icon + "normal", icon + "active"));
    button->setIconSize({18, 18});
    button->setFixedSize(22, 22);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    row.addWidget(button);
    return button;
}

} // namespace

// The view's initializer uses the scene, so m_scene must stay declared before m_view.
SettingsWidget::SettingsWidget(QWidget* parent, const PresetPanelServices& services, OVRollUpControl* folderRollUp)
    : QWidget(parent), m_services(services), m_scene(new SettingsScene(services.manager, services.session, this)),
      m_view(new SettingsView(*m_scene))
{
    setObjectName("SettingsWidget");

    auto* column = new QVBoxLayout;
    column->setContentsMargins({});
    column->setSpacing(2);
    column->addSpacing(2);
    column->addLayout(BuildTitleRow());
    auto* filterBar = new PresetFilterBar(*m_scene, m_view);
    column->addWidget(filterBar);
    column->addWidget(m_view, 1);

    // The view ends 10 pixels above the foot of the panel, or of the splitter's handle.
    auto* presets = new QWidget;
    auto* container = new QVBoxLayout(presets);
    container->setContentsMargins({});
    container->setSpacing(6);
    container->addLayout(column, 2);
    container->addSpacing(5);
    container->addSpacing(5);
    auto* emptyRow = new QHBoxLayout;
    emptyRow->addSpacing(5);
    container->addLayout(emptyRow);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(folderRollUp ? new SettingsSplitter(presets, folderRollUp) : presets);
    // Measured once the rows are in place: contents that need 340 pixels give a minimum of 340,
    // narrower ones give 300.
    const int width = std::max(kMinimumWidth, container->minimumSize().width());
    setMinimumWidth(width);
    filterBar->SetSearchFieldWidth(width);

    connect(m_scene, &SettingsScene::AddUndoStep, this, &SettingsWidget::AddUndoStep);
    connect(m_scene, &SettingsScene::pressHome, this, &SettingsWidget::LoadNeutralSetting);
    // Saving a user copy clears the window's modified flag; the session may have no window at that
    // moment, hence the check.
    connect(&services.manager, &SettingsManager::userCopySaved, this, [this] {
        if (IWindowSession* session = m_services.session.Window())
            session->setModifiedFlag(false);
    });

    // Needs the minimum width set above, which is the lower bound for the restored width.
    RestoreState();
    services.manager.SetDialogs(std::make_shared<PresetDialogs>(this));
    services.manager.Library().SetBrowser(m_scene);
}

SettingsWidget::~SettingsWidget()
{
    // The scene is still alive here, since QWidget deletes its children only after this body.
    kWidth.Set(width());
    kTab.Set(static_cast<int>(m_scene->ActiveFilter().tab));
    kTabFilterMode.Set(CodeToInt(m_scene->ActiveFilter().filterMode));
    delete m_view; // It refers to the scene, which as the elder child would go first.
}

void SettingsWidget::SetCurrentImage(const std::shared_ptr<MediaItem>& item)
{
    // The cast gives null for a null item and for anything that is not an image.
    const auto image = std::dynamic_pointer_cast<ImageMediaItem>(item);
    // Avoids setting up the same image's thumbnails anew. An earlier image that has been destroyed
    // locks to null and cannot match, and a null `image` goes on to the scene in any case.
    if (image && image == m_image.lock() && m_scene->HasImage())
        return;
    m_image = image;
    m_scene->SetCurrentImage(image ? std::make_unique<CacheThumbnailSource>(m_services.cache, image) : nullptr);
}

void SettingsWidget::InvalidateThumbnails()
{
    m_scene->InvalidateThumbnails();
}

void SettingsWidget::ClearSelection()
{
    m_scene->ClearSelection();
}

void SettingsWidget::SelectNextSetting()
{
    m_scene->SelectNextSetting();
}

void SettingsWidget::SelectPreviousSetting()
{
    m_scene->SelectPreviousSetting();
}

void SettingsWidget::ReadHoverPreviewSetting()
{
    m_scene->SetHoverPreviewEnabled(Pref::HoverWholePreviewEnabled.Get());
}

void SettingsWidget::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), kBackground);
}

QLayout* SettingsWidget::BuildTitleRow()
{
    auto* title = new QLabel(tr("Presets"));
    title->setStyleSheet(MakeFontStyleSheet("*", FontRole::Title));

    auto* row = new QHBoxLayout;
    row->setContentsMargins({});
    row->setSpacing(0);
    row->addWidget(title);
    row->addStretch();
    AddColumnButtons(*row);
    row->addSpacing(kButtonGroupGap);

    QToolButton* collapse = AddTitleButton(*row, ":/icons/collapse-all-", tr("Collapse all preset categories"));
    connect(collapse, &QToolButton::clicked, this, [this] {
        m_scene->collapseAll();
        CountUsageEvent("CollapseAll");
    });
    row->addSpacing(kButtonGroupGap);

    QToolButton* remove = AddTitleButton(*row, ":/icons/minus_", tr("Delete the selected preset"));
    // Replaces the two-state icon from AddTitleButton, since this button also needs a disabled
    // look.
    remove->setIcon(LoadStateIcon(":/icons/minus_normal", ":/icons/minus_active", ":/icons/minus_disabled"));
    remove->setEnabled(false);
    connect(remove, &QToolButton::clicked, &m_services.manager, &SettingsManager::deleteSelectedSetting);
    connect(m_scene, &SettingsScene::userSettingSelected, remove, &QToolButton::setEnabled);

    // The native text follows the platform, such as "Ctrl+S" on Windows; here it only feeds the
    // tooltip and binds no key.
    const QString shortcut = QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText);
    QToolButton* create = AddTitleButton(*row, ":/icons/plus_", tr("Create a new preset (%1)").arg(shortcut));
    connect(create, &QToolButton::clicked, &m_services.manager, &SettingsManager::SaveCurrent);
    return row;
}

void SettingsWidget::AddColumnButtons(QBoxLayout& row)
{
    const struct {
        int columns;
        const char* icon;
        QString toolTip;
    } choices[] = {
        {2, ":/icons/two_columns_", tr("Show thumbnails in two columns")},
        {3, ":/icons/three_columns_", tr("Show thumbnails in three columns")},
        {ThumbnailLayout::kNamesOnly, ":/icons/text_columns_", tr("Show only settings name")},
    };

    // The column counts double as button ids, so the stored preference finds its button and a
    // click delivers the new count without a lookup.
    auto* group = new QButtonGroup(this);
    for (const auto& [columns, icon, toolTip] : choices) {
        if (!group->buttons().isEmpty())
            row.addSpacing(3);
        QToolButton* button = AddTitleButton(row, icon, toolTip);
        button->setCheckable(true);
        group->addButton(button, columns);
    }

    // A stored count without a button makes group->button() return null; the fallback 2 has a
    // button, so the dereference below is valid.
    const int columns = group->button(kColumns.Get()) ? kColumns.Get() : kColumns.fallback;
    group->button(columns)->setChecked(true);
    // setChecked does not emit idClicked, so the scene is told directly, and restoring neither
    // counts as usage nor rewrites the preference.
    m_scene->SetColumnCount(columns);
    connect(group, &QButtonGroup::idClicked, this, [this](int chosen) {
        CountUsageEvent("ToggleNumberColumns");
        kColumns.Set(chosen);
        m_scene->SetColumnCount(chosen);
    });
}

void SettingsWidget::RestoreState()
{
    using Tab = PresetFilter::Tab;
    // The number comes from the preferences and may fit no tab; outside All to Recent it becomes
    // All.
    const auto tab = static_cast<Tab>(kTab.Get());
    m_scene->ShowTab(tab >= Tab::All && tab <= Tab::Recent ? tab : Tab::All, CodeFromInt(kTabFilterMode.Get()));
    ReadHoverPreviewSetting();

    // A stored width of 250 with a minimum of 300 gives 300. The height is a quarter of the
    // primary screen's width, so 480 on one 1920 wide. sizeHint() keeps returning this size,
    // whatever the panel is resized to later.
    m_initialSize = {std::max(minimumWidth(), kWidth.Get()), QGuiApplication::primaryScreen()->size().width() / 4};
    resize(m_initialSize);
}
