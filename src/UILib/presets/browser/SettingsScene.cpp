/*
 * Fills the preset browser with categories of thumbnails and turns changes of filter, search text,
 * image, width and keys into layout, selection and requests for pictures. Each thumbnail is found
 * by key in m_thumbnails and belongs to the grid of one category, and m_categories keeps the order
 * from top to bottom. A change of what shows or how large it is goes through a relayout, then
 * StackCategories, then a request to the updater. Choosing a preset highlights it first and
 * applies it afterwards. Scrolling to the selection waits until no category is animating.
 */
#include "UILib/presets/browser/SettingsScene.h"

#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/UsageCounters.h"

#include <QGraphicsView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTopMargin = 3;

/// Lengthens the page step, and with it the handle of the scroll bar, for very long lists.
constexpr double kPageStepFactor = 20;

} // namespace

// Members are initialised in the order of the header, so m_layout stands before m_updater receives
// it, and m_session before m_hover does. Keep that order when members are moved.
SettingsScene::SettingsScene(SettingsManager& manager, const WindowSessionLink& session, QObject* parent)
    : QGraphicsScene(parent), m_manager(manager), m_session(session), m_updater(*this, m_layout)
{
    // Whole categories move with every frame of an animation; an index would only be rebuilt.
    setItemIndexMethod(NoIndex);
    connect(&m_updater, &ThumbnailUpdater::imageUnreadable, this, [this] { SetCurrentImage(nullptr); });
    // SetCurrentImage switches the frame off while a source is awaited; this switches it on again.
    connect(&m_updater, &ThumbnailUpdater::sourceShown, this, [this] {
        m_selectionFramed = true;
        update();
    });
}

SettingsScene::~SettingsScene()
{
    // Another browser may have been set in the meantime, and that one must stay registered.
    if (m_manager.Library().Browser() == this)
        m_manager.Library().SetBrowser(nullptr);
    // The base class would delete the items only after the members of this class are gone, so they
    // are removed here, while the updater and the maps still exist.
    Clear();
}

// Renders are cancelled and the containers of plain pointers emptied before clear() deletes the
// items they point to. The selected key is kept, so a preset added later under the same key counts
// as selected again.
void SettingsScene::Clear()
{
    for (const QString& key : m_thumbnails.keys())
        m_updater.Cancel(key);
    m_thumbnails.clear();
    m_categories.clear();
    m_expandedBeforeSearch.clear();
    m_expandedForRecent.clear();
    clear();
}

void SettingsScene::AddSettings(const std::vector<SettingEntry>& entries)
{
    for (const SettingEntry& entry : entries) {
        // A key that is already there is replaced. If it was the selected one, the selection is
        // cleared with the old thumbnail.
        DeleteThumbnail(entry.Key());
        m_thumbnails[entry.Key()] = CategoryNamed(entry.category).Grid().AddSetting(entry);
    }
    // Laid out once for the whole batch, not for each entry.
    Relayout();
    m_updater.RequestAfterPause();
}

void SettingsScene::RemoveSetting(const QString& key)
{
    if (const SettingThumbnail* thumbnail = Thumbnail(key)) {
        // Taken before the deletion, because the category is found through the thumbnail's
        // parents.
        CategoryObject& category = CategoryOf(*thumbnail);
        DeleteThumbnail(key);
        // Only this category has changed inside; the ones below merely move up, which
        // StackCategories does.
        category.Relayout();
        StackCategories();
        m_updater.RequestAfterPause();
    }
}

void SettingsScene::SetFavorite(const QString& key, bool favorite)
{
    SettingThumbnail* thumbnail = Thumbnail(key);
    if (!thumbnail)
        return;
    thumbnail->SetFavorite(favorite);
    // One taken out of the favourites goes at once; a new one waits for the next refresh.
    if (m_filter.tab == PresetFilter::Tab::Favorite && !favorite) {
        thumbnail->SetShown(false);
        CategoryOf(*thumbnail).Relayout();
        StackCategories();
        m_updater.RequestAfterPause();
    }
}

void SettingsScene::RefreshFilter(bool showSelection)
{
    for (SettingThumbnail* thumbnail : std::as_const(m_thumbnails))
        thumbnail->SetShown(m_filter.Passes(thumbnail->Entry()));
    Relayout();

    const bool onRecent = m_filter.tab == PresetFilter::Tab::Recent;
    if (!onRecent) {
        // Closes what only the Recent tab had opened. If search words are set, the loop below
        // opens the visible ones again.
        for (CategoryObject* category : std::exchange(m_expandedForRecent, {}))
            category->SetExpanded(false);
    }
    for (CategoryObject* category : m_categories) {
        if (!category->isVisible() || category->IsExpanded())
            continue;
        // Categories that were already open never get here, so leaving the Recent tab does not
        // close them.
        if (onRecent)
            m_expandedForRecent.push_back(category);
        category->SetExpanded(onRecent || !m_filter.searchWords.isEmpty());
    }

    m_updater.RequestVisibleThumbnails();
    if (showSelection)
        EnsureSelectionVisible();
}

// Hidden thumbnails are included. Cells() walks the same categories and grids in the same order,
// so an index into one list is valid in the other; change both together.
QStringList SettingsScene::OrderedKeys() const
{
    QStringList keys;
    for (const CategoryObject* category : m_categories) {
        for (const SettingThumbnail* thumbnail : category->Grid().Thumbnails())
            keys << thumbnail->Entry().Key();
    }
    return keys;
}

void SettingsScene::SelectSetting(const QString& key)
{
    // Choosing the chosen preset again is no new choice: it applies nothing and adds no undo step.
    if (key == m_selectedKey)
        return;

    // A running preview goes on from the preset that is applied now.
    const bool previewing = m_hover.IsRunning();
    m_hover.End();
    // A key that has no thumbnail is chosen all the same; there is only nothing to highlight.
    m_selectedKey = key;
    HighlightSetting(key);
    // A preset chosen here starts the up and down movement afresh; one only highlighted keeps its column.
    m_rememberedColumn = -1;
    if (m_manager.ApplySetting(key))
        emit AddUndoStep();
    if (previewing)
        m_hover.Begin();
}

// Selects without applying the preset. An unknown key leaves the previous selection in place.
void SettingsScene::HighlightSetting(const QString& key)
{
    const SettingThumbnail* thumbnail = Thumbnail(key);
    if (!thumbnail)
        return;

    m_selectedKey = key;
    m_selectionFramed = true;
    CountUsageEvent(thumbnail->Entry().IsUser() ? "UserSettingsTried" : "FactorySettingsTried");
    emit userSettingSelected(thumbnail->Entry().IsUser());
    // Its category opens even while the filter hides the preset, so that it is open when the filter ends; the view
    // scrolls only to a preset it shows.
    CategoryOf(*thumbnail).SetExpanded(true);
    EnsureSelectionVisible();
    update();
}

void SettingsScene::ClearSelection()
{
    m_selectedKey.clear();
    emit userSettingSelected(false);
    update();
}

void SettingsScene::DeleteSetting(const QString& key)
{
    if (key == m_selectedKey)
        m_manager.deleteSelectedSetting();
    else
        m_manager.DeleteSetting(key);
}

std::vector<SettingThumbnail*> SettingsScene::ThumbnailsInView() const
{
    std::vector<SettingThumbnail*> inView;
    const QGraphicsView* view = views().value(0);
    if (!view)
        return inView;

    // The pictures that reach into the view or one row above it, the topmost item first, as the scene stacks them.
    const QRectF area = view->mapToScene(view->rect()).boundingRect().adjusted(0, -m_layout.pictureSize.height(), 0, 0);
    // The item's bounds may be larger than its picture, so the test of the face decides. With
    // pictures 120 high, a view of scene heights 500 to 900 is searched from 380 to 900.
    for (QGraphicsItem* item : items(area, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder)) {
        auto* thumbnail = dynamic_cast<SettingThumbnail*>(item);
        if (!thumbnail || !thumbnail->mapRectToScene(thumbnail->Face()).intersects(area))
            continue;
        // Closed or moving categories are passed over; the end of the animation makes a new
        // request.
        if (const CategoryObject& category = CategoryOf(*thumbnail); category.IsExpanded() && !category.IsAnimating())
            inView.push_back(thumbnail);
    }
    return inView;
}

void SettingsScene::SetViewWidth(int width)
{
    m_layout.viewWidth = width;
    Relayout();
    m_updater.RequestAfterPause();
}

void SettingsScene::SetColumnCount(int columns)
{
    if (columns < ThumbnailLayout::kNamesOnly || columns > 3)
        return;
    m_layout.columns = columns;
    // A column remembered from the old layout would point to another place in the new one.
    m_rememberedColumn = -1;
    Relayout();
    EnsureSelectionVisible();
    m_updater.RequestVisibleThumbnails();
}

void SettingsScene::collapseAll()
{
    for (CategoryObject* category : m_categories)
        category->SetExpanded(false);
}

void SettingsScene::SetCurrentImage(std::unique_ptr<IThumbnailSource> source)
{
    m_hover.End();
    // The source is set before the relayout, which fits the pictures to the updater's image size.
    m_updater.SetSource(std::move(source));
    InvalidateThumbnails();
    m_selectionFramed = !m_updater.AwaitsSource();
    if (!HasImage())
        ClearSelection();
}

void SettingsScene::InvalidateThumbnails()
{
    Relayout();
    m_updater.Restart();
}

void SettingsScene::ShowTab(PresetFilter::Tab tab, FourCC filterMode)
{
    m_filter.tab = tab;
    if (!filterMode.IsNull())
        m_filter.filterMode = filterMode;
    RefreshFilter(true);
    // Sent last, so that listeners find the filter already applied.
    emit tabChanged();
}

void SettingsScene::filterTextChanged(const QString& text)
{
    // A text of only quotes or periods leaves every thumbnail as it is, but no longer narrows the later filters.
    const QStringList words = SplitSearchWords(text);
    m_filter.searchWords = words;
    if (words.isEmpty() && !text.trimmed().isEmpty())
        return;

    // Recorded at the first words only, before the refresh opens anything. A closed category is
    // noted as closed on "a", opened by the refresh, and still noted as closed on "ab".
    if (!words.isEmpty() && m_expandedBeforeSearch.isEmpty()) {
        for (CategoryObject* category : m_categories)
            m_expandedBeforeSearch[category] = category->IsExpanded();
    }
    RefreshFilter(false);

    // After the refresh, so that the end of a search under the Recent filter leaves closed what was closed before.
    if (words.isEmpty()) {
        // The loop runs over a copy of the keys while take() empties the map, so the next search
        // records the states anew.
        for (CategoryObject* category : m_expandedBeforeSearch.keys())
            category->SetExpanded(m_expandedBeforeSearch.take(category));
    }
}

void SettingsScene::SelectNextSetting()
{
    if (SelectInOrder(+1))
        return;
    emit pressHome();
    ShowTab(PresetFilter::Tab::All);
}

void SettingsScene::SelectPreviousSetting()
{
    SelectInOrder(-1);
}

// The selection stays as it is and no undo step is added; the parameters are only sent out.
void SettingsScene::HoverSetting(const QString& key)
{
    MediaParams look;
    if (!m_hoverEnabled || !HasImage() || !m_manager.LoadSettingParameters(key, look))
        return;
    m_hover.Begin();
    look.SetValue(Key::SettingModified, false);
    m_manager.EmitNewParameters(look);
}

void SettingsScene::keyPressEvent(QKeyEvent* event)
{
    // A repeat from a held key becomes an unknown key and ends up ignored, so holding a key moves
    // one step.
    const int key = event->isAutoRepeat() ? Qt::Key_unknown : event->key();
    if (key == Qt::Key_Right)
        SelectNextSetting();
    else if (key == Qt::Key_Left)
        SelectPreviousSetting();
    else if (key == Qt::Key_Down || key == Qt::Key_Up)
        SelectByRow(key == Qt::Key_Down ? +1 : -1);
    else if (key == Qt::Key_Save)
        m_manager.SaveCurrent();
    else
        event->ignore();
}

CategoryObject& SettingsScene::CategoryNamed(const QString& name)
{
    // The range holds the names that differ only in case, and the search within it is exact:
    // "Film" and "FILM" are two neighbouring categories. Inserting at its end keeps the list
    // sorted, which equal_range relies on.
    const auto [first, last] = std::ranges::equal_range(m_categories, name.toLower(), std::less(),
                                                        [](const auto* other) { return other->Name().toLower(); });
    if (const auto found = std::ranges::find(first, last, name, &CategoryObject::Name); found != last)
        return **found;

    auto* category = new CategoryObject(name, *this);
    addItem(category);
    connect(category, &CategoryObject::heightChanged, this, &SettingsScene::StackCategories);
    connect(category, &CategoryObject::animationEnded, this, &SettingsScene::OnCategoryAnimationEnded);
    return **m_categories.insert(last, category);
}

// The cast holds because categories are added to the scene without a parent and thumbnails live
// below them. A category placed under another item would break it.
CategoryObject& SettingsScene::CategoryOf(const SettingThumbnail& thumbnail)
{
    return *static_cast<CategoryObject*>(thumbnail.topLevelItem());
}

// Leaves the layout to the caller. The key is read again after the thumbnail is deleted, so it
// must not refer to anything the thumbnail owns.
void SettingsScene::DeleteThumbnail(const QString& key)
{
    m_updater.Cancel(key);
    SettingThumbnail* thumbnail = m_thumbnails.take(key);
    if (!thumbnail)
        return;
    CategoryOf(*thumbnail).Grid().RemoveSetting(thumbnail);
    if (key == m_selectedKey)
        ClearSelection();
}

void SettingsScene::Relayout()
{
    // Comes first, since the grids read the picture size from the layout as they place their
    // thumbnails.
    m_layout.FitPictures(m_updater.ImageSize());
    for (CategoryObject* category : m_categories)
        category->Relayout();
    StackCategories();
}

void SettingsScene::StackCategories()
{
    double y = kTopMargin;
    double widest = 0;
    for (CategoryObject* category : m_categories) {
        if (category->isVisible()) {
            category->setY(y);
            // Rounded so that each category begins at a whole unit: heights of 100.4 and 50.6 give
            // tops at 3 and 103 and a scene 154 high.
            y += std::round(category->StackedHeight());
            widest = std::max(widest, category->Width());
        }
    }
    setSceneRect(0, 0, widest > 0 ? widest : 1, y);

    if (const QGraphicsView* view = views().value(0); view && view->height() > 0) {
        QScrollBar& bar = *view->verticalScrollBar();
        // In a view 500 high, a maximum of 20000 gives a page step of 800, while 5000 would give
        // 200 and the view's height is kept. The check for a height above zero guards the
        // division.
        bar.setPageStep(std::max(view->height(), static_cast<int>(bar.maximum() * kPageStepFactor / view->height())));
    }
}

void SettingsScene::OnCategoryAnimationEnded()
{
    ScrollToSelectionWhenAtRest();
    m_updater.RequestVisibleThumbnails();
}

void SettingsScene::EnsureSelectionVisible()
{
    const SettingThumbnail* thumbnail = Thumbnail(m_selectedKey);
    if (!thumbnail || !thumbnail->IsShown())
        return;
    // Opened before the attempt to scroll, so that an animation it starts is noticed and delays
    // the scrolling.
    CategoryOf(*thumbnail).SetExpanded(true);
    m_scrollToSelectionPending = true;
    ScrollToSelectionWhenAtRest();
}

void SettingsScene::ScrollToSelectionWhenAtRest()
{
    // Returns with the request still pending; the end of each animation tries again.
    if (std::ranges::any_of(m_categories, &CategoryObject::IsAnimating))
        return;
    SettingThumbnail* thumbnail = Thumbnail(m_selectedKey);
    // The flag is cleared even when the thumbnail is gone, so an old request cannot scroll later.
    if (std::exchange(m_scrollToSelectionPending, false) && thumbnail)
        thumbnail->ensureVisible();
}

NavigationCells SettingsScene::Cells() const
{
    NavigationCells cells;
    for (int index = 0; index < std::ssize(m_categories); ++index) {
        for (const SettingThumbnail* thumbnail : m_categories[index]->Grid().Thumbnails())
            cells.push_back({index, thumbnail->Column()});
    }
    return cells;
}

bool SettingsScene::SelectInOrder(int step)
{
    // An absent selection gives the index -1, which is passed on to StepInOrder as it is.
    const QStringList keys = OrderedKeys();
    const std::optional<int> target = StepInOrder(Cells(), keys.indexOf(m_selectedKey), step);
    if (target)
        SelectSetting(keys[*target]);
    return target.has_value();
}

void SettingsScene::SelectByRow(int step)
{
    const SettingThumbnail* selected = Thumbnail(m_selectedKey);
    if (!selected)
        return;

    const QStringList keys = OrderedKeys();
    // A selected preset hidden by the filter has column -1 and counts as column 0.
    const int column = m_rememberedColumn >= 0 ? m_rememberedColumn : std::max(0, selected->Column());
    if (const auto target = StepByRow(Cells(), keys.indexOf(m_selectedKey), step, column)) {
        SelectSetting(keys[*target]);
        // Set after SelectSetting, which resets it to -1. Moving from column 2 through a row with
        // one preset thus still aims at column 2 in the row after.
        m_rememberedColumn = column;
    }
}
