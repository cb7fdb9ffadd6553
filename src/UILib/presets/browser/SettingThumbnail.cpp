#include "UILib/presets/browser/SettingThumbnail.h"

#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/TooltipText.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QGraphicsSceneEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kSelectionBorder = 5;
constexpr int kNameOffset = 3;
constexpr int kListNameIndent = 40;
constexpr QPointF kListStarPlace(4, 2);
constexpr double kSpinnerScale = 0.5;
constexpr double kSmallestScaleWithText = 0.1;
/// The scale of a closed category's grid.
constexpr double kCollapsedGridScale = 0.00001;
constexpr QColor kDividerColor(75, 75, 75);

QString PresetToolTip(const SettingEntry& entry)
{
    return LiteralTooltip(entry.description.isEmpty() ? entry.name
                                                      : entry.name + " \n\n" + WrapTooltipText(entry.description));
}

/// A picture that stands for a state of its thumbnail; the thumbnail itself takes the pointer's events.
QGraphicsPixmapItem* MakeDecoration(QGraphicsItem* thumbnail)
{
    auto* item = new QGraphicsPixmapItem(thumbnail);
    item->setFlag(QGraphicsItem::ItemIgnoresTransformations);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    return item;
}

QSizeF LogicalSize(const QPixmap& pixmap)
{
    return pixmap.isNull() ? QSizeF() : QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
}

} // namespace

SettingThumbnail::SettingThumbnail(SettingEntry entry, SettingsScene& scene, QGraphicsItem* grid)
    : QGraphicsItem(grid), m_entry(std::move(entry)), m_scene(scene), m_star(MakeDecoration(this))
{
    setAcceptHoverEvents(true);
    m_starShown = m_entry.favorite && !IsGridCollapsed();
    setToolTip(PresetToolTip(m_entry));
    UpdateDecorations();
}

void SettingThumbnail::SetFavorite(bool favorite)
{
    m_entry.favorite = favorite;
    m_starShown = favorite && !IsGridCollapsed();
    SetHover(m_hover);
}

void SettingThumbnail::SetShown(bool shown)
{
    m_shown = shown;
    setVisible(shown);
}

void SettingThumbnail::Place(QPoint position, int column, bool isLast)
{
    const ThumbnailLayout& layout = m_scene.Layout();
    SetFaceSize(layout.NamesOnly() ? QSizeF(layout.viewWidth, ThumbnailLayout::kNameHeight) : layout.pictureSize);
    m_column = column;
    m_isLast = isLast;
    setPos(position);
    UpdateDecorations();
}

void SettingThumbnail::SetFaceSize(QSizeF size)
{
    if (qFuzzyCompare(size.width(), m_faceSize.width()) && qFuzzyCompare(size.height(), m_faceSize.height()) &&
        !m_bounds.isEmpty())
        return;
    prepareGeometryChange();
    m_faceSize = size;
    if (m_scene.Layout().NamesOnly()) {
        m_bounds = Face().adjusted(0, 0, 0, 1);
    } else {
        // The frame and the name go by the display size, which a render may fall short of by a part of a pixel.
        const QRectF frame = Picture().adjusted(-kSelectionBorder, -kSelectionBorder, kSelectionBorder,
                                                kNameOffset + ThumbnailLayout::kNameHeight);
        m_bounds = frame | Face();
    }
    UpdateDecorations();
}

QRectF SettingThumbnail::Picture() const
{
    return {{}, QSizeF(m_scene.Layout().pictureSize)};
}

QRectF SettingThumbnail::StarRect() const
{
    const double scale = std::max(sceneTransform().m11(), 1e-6);
    const QSizeF size = LogicalSize(m_star->pixmap()) / scale;
    if (m_scene.Layout().NamesOnly())
        return {kListStarPlace, size};
    return {Face().right() - size.width(), Face().top(), size.width(), size.height()};
}

QString SettingThumbnail::StarIcon() const
{
    return QString(m_entry.favorite ? ":/icons/favorite" : ":/icons/notfavorite") +
           (m_scene.Layout().NamesOnly() ? "-small" : "") + (m_hover == Hover::Star ? "-hover" : "");
}

void SettingThumbnail::UpdateDecorations()
{
    const bool inList = m_scene.Layout().NamesOnly();
    m_star->setPixmap(LoadHiDpiPixmap(StarIcon()));
    // Its right edge meets the picture's at every scale of the grid; in the list it stands before the name.
    m_star->setPos(inList ? kListStarPlace : Face().topRight());
    m_star->setOffset(inList ? 0 : -LogicalSize(m_star->pixmap()).width(), 0);
    m_star->setVisible(!m_entry.IsRecent() && m_starShown);

    if (m_busy && !inList && !m_spinner) {
        m_spinner = MakeDecoration(this);
        m_spinner->setPixmap(LoadHiDpiPixmap(":/icons/spinning.png"));
        m_spinner->setScale(kSpinnerScale);
        // Whether it shows is settled here, and again only when the grid's animation ends.
        const QGraphicsItem* grid = parentItem();
        m_spinner->setVisible(!grid || grid->scale() >= kSmallestScaleWithText);
    } else if (!m_busy && m_spinner) {
        delete std::exchange(m_spinner, nullptr);
    }
    if (m_spinner && inList)
        m_spinner->hide();
}

void SettingThumbnail::GridAnimationEnded()
{
    // While the grid opens, a favourite's star waits for it to be open; on a closed grid it goes.
    const bool open = parentItem()->scale() == 1;
    m_starShown = open && m_entry.favorite;
    m_star->setVisible(!m_entry.IsRecent() && m_starShown);
    if (m_spinner)
        m_spinner->setVisible(open && !m_scene.Layout().NamesOnly());
}

bool SettingThumbnail::IsGridCollapsed() const
{
    const QGraphicsItem* grid = parentItem();
    return !grid || !grid->isVisible() || grid->scale() <= kCollapsedGridScale;
}

void SettingThumbnail::ShowRender(const QPixmap& picture, QSize renderedFor, QSizeF face)
{
    m_render = picture;
    m_renderedSize = renderedFor;
    // A render fills whole pixels of the screen; the plain image stands in at the display size.
    if (!m_scene.Layout().NamesOnly())
        SetFaceSize(face.isValid() ? face : QSizeF(m_scene.Layout().pictureSize));
    SetBusy(false);
}

void SettingThumbnail::SetBusy(bool busy)
{
    m_busy = busy;
    UpdateDecorations();
    update();
}

void SettingThumbnail::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool selected = m_scene.SelectedKey() == m_entry.Key() && m_scene.ShowsSelection();
    if (m_scene.Layout().NamesOnly())
        PaintRow(*painter, selected);
    else
        PaintPicture(*painter, selected);

    if (parentItem()->scale() > kSmallestScaleWithText)
        PaintName(*painter);
}

QPainterPath SettingThumbnail::shape() const
{
    QPainterPath path;
    path.addRect(Face());
    if (!m_scene.Layout().NamesOnly())
        path.addRect(NameArea());
    return path;
}

void SettingThumbnail::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    hoverMoveEvent(event);
}

void SettingThumbnail::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    // Coming onto the picture from its name is entering it.
    const QPointF position = event->pos();
    const Hover hover = !IsOnFace(position) ? Hover::None : IsOnStar(position) ? Hover::Star : Hover::Preset;
    const bool entered = m_hover == Hover::None && hover != Hover::None;
    if (hover != m_hover || (hover != Hover::None && !m_starShown))
        SetHover(hover);
    if (entered)
        m_scene.HoverSetting(m_entry.Key());
}

void SettingThumbnail::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetHover(Hover::None);
}

void SettingThumbnail::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (IsOnStar(event->pos()))
        m_scene.Manager().ToggleFavorite(m_entry.Key());
    else
        m_scene.SelectSetting(m_entry.Key());
}

void SettingThumbnail::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!IsOnFace(event->pos())) {
        event->ignore();
        return;
    }
    // The commands may delete this item, so they run only after its event is over.
    SettingsScene* scene = &m_scene;
    QMenu menu;
    menu.setFont(UIFont(FontRole::Normal));
    const auto add = [&](const QString& text, auto* receiver, auto command) {
        menu.addAction(text,
                       [=, key = m_entry.Key()] { QTimer::singleShot(0, scene, [=] { (receiver->*command)(key); }); });
    };

    SettingsManager* manager = &m_scene.Manager();
    if (m_entry.IsUser()) {
        add(tr("Delete"), scene, &SettingsScene::DeleteSetting);
        menu.addSeparator();
        add(tr("Edit Name, Category, or Comment"), manager, &SettingsManager::EditSetting);
    }
    if (m_entry.origin == PresetOrigin::Factory)
        add(tr("Save to User Preset"), manager, &SettingsManager::SaveToUserPreset);
    else
        add(tr("Export"), manager, &SettingsManager::ExportSetting);
    menu.exec(event->screenPos());
    // The pointer has left for the menu, and maybe for a dialog, without the view being told.
    scene->EndHoverPreview();
}

QRectF SettingThumbnail::NameArea() const
{
    return {0, Picture().bottom() + kNameOffset, Picture().width(), ThumbnailLayout::kNameHeight};
}

bool SettingThumbnail::IsOnFace(QPointF position) const
{
    return Face().contains(position);
}

bool SettingThumbnail::IsOnStar(QPointF position) const
{
    return !m_entry.IsRecent() && StarRect().contains(position);
}

void SettingThumbnail::SetHover(Hover hover)
{
    m_hover = hover;
    // The pointer shows the star; leaving takes it away again unless the preset is a favourite.
    if (hover != Hover::None)
        m_starShown = true;
    else if (!m_entry.favorite)
        m_starShown = false;
    if (hover == Hover::Star)
        setToolTip(m_entry.favorite ? tr("Remove this preset from favorites") : tr("Add this preset to favorites"));
    else
        setToolTip(PresetToolTip(m_entry));
    UpdateDecorations();
    update();
}

void SettingThumbnail::PaintPicture(QPainter& painter, bool selected) const
{
    if (selected) {
        // White, in a soft black outline.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen());
        painter.setBrush(Qt::white);
        painter.drawRect(Picture().adjusted(-kSelectionBorder, -kSelectionBorder, kSelectionBorder, kSelectionBorder));
        painter.restore();
    }
    painter.fillRect(Face(), Qt::black);

    const QRectF inner = Face().adjusted(1, 1, -1, -1);
    const QPixmap& picture = m_render.isNull() ? m_scene.Layout().source : m_render;
    if (picture.isNull())
        painter.fillRect(inner, Qt::lightGray);
    else if (picture.hasAlphaChannel())
        painter.fillRect(inner, QPixmap(":/icons/transparencygrid.png"));
    painter.drawPixmap(inner, picture, picture.rect());
}

void SettingThumbnail::PaintRow(QPainter& painter, bool selected) const
{
    // The row as wide as the view, one short of the divider, 2 in from either side.
    const QRectF row(0, 0, m_scene.Layout().viewWidth, ThumbnailLayout::kNameHeight);
    if (selected || m_hover != Hover::None)
        painter.fillRect(row.adjusted(2, 0, -2, -1), selected ? Qt::gray : Qt::darkGray);
    if (!m_isLast) {
        // From 5 in from the scene's left edge to 6 in from its right one, whatever the item's own place.
        const double origin = mapFromScene(0, 0).x();
        const int left = static_cast<int>(origin + 5);
        const int right = static_cast<int>(origin + m_scene.sceneRect().width() - 6);
        painter.fillRect(QRect(left, static_cast<int>(row.bottom()), right - left + 1, 1), kDividerColor);
    }
}

void SettingThumbnail::PaintName(QPainter& painter) const
{
    const bool inList = m_scene.Layout().NamesOnly();
    // In the list it reaches the scene's right edge; under a picture it keeps 3 clear above and below.
    const QRectF area =
        inList ? QRectF(kListNameIndent, 2, m_scene.sceneRect().width() - mapToScene(kListNameIndent, 0).x(),
                        ThumbnailLayout::kNameHeight - 2)
               : NameArea();
    painter.setFont(UIFont(inList ? FontRole::Normal : FontRole::Small));
    painter.setPen(Qt::white);
    // In the list it starts at the top of its room.
    painter.drawText(area, inList ? Qt::AlignLeft : Qt::AlignCenter,
                     painter.fontMetrics().elidedText(m_entry.name, Qt::ElideMiddle, static_cast<int>(area.width())));
}
