/*
 * Shows one library of overlays as icons beside a list of categories, and sends pointing as a
 * preview and a click as a choice, both through TextureSelected. Icon rows run parallel to the
 * library's entries, so a row number is the only link between them, and a reload has to clear and
 * refill the icons. m_open and m_chosen carry the state from ShowAt to ReportClosed, which pairs
 * each popupOpen with one popupClosed. Import, edit and delete run their dialogs through RunAside,
 * which hides the popup without closing it, and reload the library afterwards.
 */
#include "look/ui/overlays/TextureSwitchPopup.h"

#include "FrameworkLib/product/TooltipText.h"
#include "UILib/widgets/TopLevelWindow.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/OverlayThumbnail.h"
#include "look/ui/overlays/PopupPlacement.h"
#include "look/ui/overlays/TextureEditDlg.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

namespace {

constexpr int kFadeMs = 150;
constexpr int kReopenDelayMs = 300;
// An icon's cell: the picture and its margins above the name, and the width of a cell whose name is short.
constexpr int kCellPadding = 20;
constexpr int kCellPictureHeight = kOverlayThumbnailSize + 20;
constexpr int kNarrowCellWidth = kOverlayThumbnailSize + 20;
constexpr int kCategoryPadding = 50;
// Category i of the library sits at row i + 1, below this row.
constexpr int kAllRow = 0;

} // namespace

TextureSwitchPopup::TextureSwitchPopup(FourCC kind, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::BypassGraphicsProxyWidget), m_library(kind), m_categories(new QListWidget),
      m_icons(new QListWidget), m_fade(new QPropertyAnimation(this, "windowOpacity", this))
{
    BuildWidgets();
    // CanOpen reads this timer, so it must run before the first hide; a new popup therefore also
    // refuses to open for its first 300 ms.
    m_sinceHidden.start();
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        // Both fades end here, and only the one that ends at 0 hides the window. A fade cut short
        // by stop() does not send finished.
        if (m_fade->endValue().toDouble() == 0)
            hide();
    });
}

void TextureSwitchPopup::BuildWidgets()
{
    auto* import = new QPushButton(tr("Import..."));
    import->setObjectName("NoDefault");
    import->setAutoDefault(false);
    import->setToolTip(tr("Import a custom overlay"));

    for (QListWidget* list : {m_categories, m_icons}) {
        list->setObjectName("textureSwitchIconList");
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setMovement(QListView::Snap);
    // Snapping turns dragging on: the icons stay in their grid.
    m_icons->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Has to follow setMovement, which turns dragging and drops on again for a movement other than
    // Static.
    m_icons->setDragEnabled(false);
    m_icons->viewport()->setAcceptDrops(false);
    m_icons->setResizeMode(QListView::Fixed);
    m_icons->setIconSize({kOverlayThumbnailSize, kOverlayThumbnailSize});
    m_icons->setFocusPolicy(Qt::NoFocus);
    // Without tracking, itemEntered would come only while a mouse button is held, and pointing
    // would preview nothing.
    m_icons->setMouseTracking(true);
    m_icons->viewport()->installEventFilter(this);

    auto* column = new QVBoxLayout;
    column->addWidget(m_categories);
    column->addWidget(import);
    auto* row = new QHBoxLayout(this);
    row->addLayout(column);
    row->addWidget(m_icons, 2);

    connect(import, &QPushButton::clicked, this, &TextureSwitchPopup::ImportTexture);
    // Only a click filters: the arrow keys move through the categories without changing the icons.
    connect(m_categories, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* category) { FilterByCategory(m_categories->row(category)); });
    // The window still gets mouse moves while it fades out, when m_open is already false. After an
    // import m_chosen is true while the popup is open, so pointing at icons no longer replaces the
    // imported overlay, though a click still does.
    connect(m_icons, &QListWidget::itemEntered, this, [this](const QListWidgetItem* icon) {
        if (m_open && !m_chosen)
            Preview(EntryOf(icon));
    });
    connect(m_icons, &QListWidget::itemClicked, this, [this](const QListWidgetItem* icon) {
        if (m_open)
            Choose(EntryOf(icon));
    });
}

void TextureSwitchPopup::LoadLibrary(bool announceFirst)
{
    // The rows index into the entries, so they go before the entries change. Pointers and
    // references to the old entries must not be used after the load.
    m_icons->clear();
    m_library.Load();
    // Refills the lists only if they had been filled; otherwise they stay empty until DoSetup is
    // first needed.
    if (std::exchange(m_listsFilled, false))
        DoSetup();
    if (const TextureDef* first = m_library.FirstBuiltIn(); first && announceFirst)
        emit TextureSelected(*first, true);
}

void TextureSwitchPopup::DoSetup()
{
    // The flag is set before the filling, so a receiver of categoriesUpdated that calls back in
    // does not start it again. Icons come first, because FillCategories filters them.
    if (!std::exchange(m_listsFilled, true)) {
        FillIcons();
        FillCategories();
        ShowSelection();
    }
}

void TextureSwitchPopup::FillIcons()
{
    // Cells as wide as the widest name, and with room under the picture for the tallest.
    const QFontMetrics metrics(UIFont(FontRole::Normal));
    const auto nameOf = [&](const TextureDef& entry) {
        return metrics.elidedText(entry.Name(), Qt::ElideRight, kOverlayThumbnailSize);
    };
    QSize widest;
    for (const TextureDef& entry : m_library.Entries())
        widest = widest.expandedTo(metrics.boundingRect(nameOf(entry)).size());
    // The padding is 20 either way, so the cell is the wider of picture and name plus 20. An empty
    // library leaves the width at -1 and takes the narrow cell.
    const QSize cell(widest.width() >= kOverlayThumbnailSize ? widest.width() + kCellPadding : kNarrowCellWidth,
                     widest.height() + kCellPictureHeight);
    m_icons->setGridSize(cell);
    // Room for two columns and four rows with some to spare: a cell of 100 by 120 gives at least
    // 225 by 504.
    m_icons->setMinimumSize(int(cell.width() * 2.25), int(cell.height() * 4.2));

    for (const TextureDef& entry : m_library.Entries()) {
        QIcon picture(entry.ThumbnailPixmap());
        picture.addPixmap(entry.ThumbnailPixmap(), QIcon::Selected); // Or the selection would tint it.
        auto* icon = new QListWidgetItem(picture, nameOf(entry));
        icon->setToolTip(LiteralTooltip(entry.Name()));
        m_icons->addItem(icon);
    }
}

void TextureSwitchPopup::FillCategories()
{
    const QFontMetrics metrics(UIFont(FontRole::Normal));
    int width = 0;
    m_categories->clear();
    m_categories->addItem(tr("All"));
    for (const QString& category : m_library.Categories()) {
        m_categories->addItem(category);
        width = std::max(width, metrics.boundingRect(category).width());
    }
    m_categories->setFixedWidth(width + kCategoryPadding);
    m_categories->setCurrentRow(kAllRow);
    // Setting the current row does not filter, since only a click is connected to that, so the
    // filter is applied by hand.
    FilterByCategory(kAllRow);
    emit categoriesUpdated(m_library.Categories());
}

void TextureSwitchPopup::FilterByCategory(int row)
{
    for (int i = 0; i < m_icons->count(); ++i)
        m_icons->setRowHidden(i, row > kAllRow && m_library.Entries()[i].Category() != m_categories->item(row)->text());
}

void TextureSwitchPopup::SelectTexture(const TextureDef& entry)
{
    // Before the lists are filled there is no icon to mark; the path waits here until DoSetup or
    // ShowAt calls ShowSelection.
    m_selectedPath = entry.imagePath;
    if (m_listsFilled)
        ShowSelection();
}

void TextureSwitchPopup::ShowSelection()
{
    const TextureDef* selected = m_library.FindByImagePath(m_selectedPath);
    if (!selected)
        return;
    // The distance from the first entry is the row: a pointer to the third entry gives 2.
    QListWidgetItem* icon = m_icons->item(int(selected - m_library.Entries().data()));
    icon->setSelected(true);

    // During a preview, the icons must not move under the pointer.
    if (m_previewing)
        return;
    // The category at index 2 is row 3, after the row for all. The filter runs before the
    // scrolling, because hiding rows moves the icons.
    if (const int category = m_library.Categories().indexOf(selected->Category()); category >= 0) {
        m_categories->setCurrentRow(kAllRow + 1 + category);
        FilterByCategory(kAllRow + 1 + category);
    }
    m_icons->scrollToItem(icon);
}

// The reference points into the library and holds only until the next LoadLibrary.
const TextureDef& TextureSwitchPopup::EntryOf(const QListWidgetItem* icon) const
{
    return m_library.Entries()[m_icons->row(icon)];
}

const TextureDef* TextureSwitchPopup::PickSimilarTexture()
{
    // The selection lives in the icon list, so the lists are filled even if the popup has never
    // been opened.
    DoSetup();
    const QList<QListWidgetItem*> selected = m_icons->selectedItems();
    if (selected.size() != 1 || m_icons->row(selected.front()) >= int(m_library.Entries().size()))
        return nullptr;
    return m_library.PickSimilar(EntryOf(selected.front()), m_random);
}

bool TextureSwitchPopup::CanOpen() const
{
    // m_open is checked as well as visibility, because the popup is hidden yet still open while
    // one of its dialogs runs.
    return !isVisible() && !m_open && m_sinceHidden.hasExpired(kReopenDelayMs);
}

void TextureSwitchPopup::ShowAt(const QRect& button)
{
    DoSetup();
    // Repeated on each opening: the user may have clicked another category, and selections made
    // during a preview leave category and scroll position alone.
    ShowSelection();
    m_open = true;
    m_chosen = false;
    emit popupOpen();

    QWidget* owner = TopLevelWindow(parentWidget());
    // Qt moves a filter that is already installed instead of adding it twice, so repeated openings
    // are harmless.
    owner->installEventFilter(this);
    adjustSize();
    move(PlacePopup(size(), button, owner->screen()->availableGeometry()));
    Fade(0, 1);
    show();
    // The icons keep their places once laid out, so they are laid out in the list as it is shown.
    m_icons->doItemsLayout();
}

void TextureSwitchPopup::Preview(const TextureDef& entry)
{
    // Receivers called directly by the signal may come back through SelectTexture; the flag then
    // lets ShowSelection mark the icon without filtering or scrolling.
    const QScopedValueRollback previewing(m_previewing, true);
    emit TextureSelected(entry, false);
}

void TextureSwitchPopup::Choose(const TextureDef& entry)
{
    // The choice goes out before popupClosed, and m_chosen is set before ReportClosed passes it
    // on. The close is reported at once, not after the fade; the later hideEvent finds m_open
    // false and reports nothing.
    emit TextureSelected(entry, true);
    m_chosen = true;
    Fade(1, 0);
    ReportClosed();
}

void TextureSwitchPopup::Fade(double from, double to)
{
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(to);
    m_fade->start();
}

void TextureSwitchPopup::ReportClosed()
{
    // m_open is cleared before the signal, so a receiver that hides the popup cannot cause a
    // second report.
    if (std::exchange(m_open, false))
        emit popupClosed(m_chosen);
}

void TextureSwitchPopup::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_sinceHidden.restart();
    if (!m_aside)
        ReportClosed();
}

bool TextureSwitchPopup::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Events of the icon area end here. Its own Resize would otherwise reach the test below and
    // hide the popup.
    if (watched == m_icons->viewport()) {
        // Inside a popup, Qt gets the event's local position wrong.
        if (type == QEvent::ContextMenu)
            ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return type == QEvent::ContextMenu;
    }

    // When the main window moves, the popup would be left hanging where the button used to be.
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::DragMove ||
        type == QEvent::NonClientAreaMouseButtonPress)
        hide();
    return QDialog::eventFilter(watched, event);
}

void TextureSwitchPopup::ShowContextMenu(QPoint globalPosition)
{
    const QListWidgetItem* icon = m_icons->itemAt(m_icons->viewport()->mapFromGlobal(globalPosition));
    if (!m_open || !icon || !EntryOf(icon).isUserEntry)
        return;

    const TextureDef entry = EntryOf(icon); // A copy, for both commands reload the library.
    QMenu menu(this);
    const QAction* edit = menu.addAction(tr("Edit"));
    const QAction* remove = menu.addAction(tr("Delete"));
    const QAction* command = menu.exec(globalPosition);
    if (command == edit)
        EditTexture(entry);
    else if (command == remove)
        DeleteTexture(entry);
}

/// Qt closes every popup when a dialog opens, which would put the picture back in the middle of the user's work.
void TextureSwitchPopup::RunAside(const std::function<void()>& dialog)
{
    // Keeps hideEvent from reporting a close. The rollback comes after the popup is shown again,
    // so popupOpen is not sent a second time.
    const QScopedValueRollback aside(m_aside, true);
    hide();
    dialog();
    setVisible(m_open);
}

std::optional<TextureDef> TextureSwitchPopup::RunEditDialog(std::optional<TextureDef> entry)
{
    RunAside([&] {
        TextureEditDlg dialog(TopLevelWindow(parentWidget()), m_library.Kind(), m_library.Categories(), entry);
        connect(&dialog, &TextureEditDlg::texturePreview, this, &TextureSwitchPopup::texturePreview);
        dialog.exec();
        entry = dialog.Entry();
    });
    return entry;
}

bool TextureSwitchPopup::ReloadAndPreview(const QString& imagePath)
{
    // This announces the first built-in overlay as chosen; the wanted one is then looked up in the
    // new entries and follows as a preview.
    LoadLibrary();
    const TextureDef* entry = m_library.FindByFileName(imagePath);
    if (!entry) {
        emit restoreConfig();
        return false;
    }
    const QScopedValueRollback previewing(m_previewing, true);
    SelectTexture(*entry);
    emit TextureSelected(*entry, false);
    return true;
}

void TextureSwitchPopup::ImportTexture()
{
    const std::optional<TextureDef> imported = RunEditDialog({});
    if (!imported) {
        emit restoreConfig();
        return;
    }
    // The reload announces the library's first overlay; the new one follows it quietly, and counts as chosen, so
    // that closing the popup does not take it back.
    m_chosen = ReloadAndPreview(imported->imagePath);
    CountOverlayUsage(m_library.Kind(), "TextureImported");
}

void TextureSwitchPopup::EditTexture(const TextureDef& entry)
{
    // The dialog's result is not used: the library is read again even after a cancel, and the
    // entry is looked up by the image path it had before.
    RunEditDialog(entry);
    if (ReloadAndPreview(entry.imagePath))
        CountOverlayUsage(m_library.Kind(), "TextureEdited");
}

void TextureSwitchPopup::DeleteTexture(const TextureDef& entry)
{
    RunAside([&] {
        QWidget* owner = TopLevelWindow(parentWidget());
        const QString title = tr("Delete Texture");
        if (ShowTitledMessage(owner, QMessageBox::Warning, title,
                              tr("Are you sure you want to delete %1?").arg(entry.Name()),
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        if (!DeleteOverlay(entry)) {
            ShowTitledMessage(
                owner, QMessageBox::Critical, title,
                tr("%1 could not be deleted. Check that your user folder can be written to.").arg(entry.Name()));
            return;
        }
        // Still inside RunAside, so the icons are refilled before the popup returns. The reload
        // announces the first built-in overlay as chosen, if there is one.
        LoadLibrary();
        CountOverlayUsage(m_library.Kind(), "TextureDeleted");
    });
}
