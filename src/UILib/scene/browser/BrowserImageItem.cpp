/*
 * Holds and paints one cell of the browser. SetThumbnail and ShowStatus both end in Show, which
 * stores the picture with its size limit and clears the dirty flag; a new cell size or a released
 * thumbnail sets the flag again. ThumbnailRect works out the picture's place for both painting and
 * mapping points, so the two agree.
 */
#include "UILib/scene/browser/BrowserImageItem.h"

#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/product/TooltipText.h"
#include "UILib/scene/TransparencyGrid.h"
#include "UILib/scene/browser/BrowserItemData.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kMargin = 6;
constexpr QPoint kIndicatorPosition{4, 4};

QColor BackgroundOf(BrowserImageItem::Mark mark)
{
    using enum BrowserImageItem::Mark;
    // The unmarked grey, 47, is also the placeholder's, so an empty thumbnail stands out only in a
    // selected or current cell.
    const int grey = mark == Current ? 192 : mark == Selected ? 128 : 47;
    return {grey, grey, grey};
}

QString Describe(MediaItem& item)
{
    const QSize size = item.GetPixelSize();
    QStringList lines{item.DisplayName(), QString("%1x%2").arg(size.width()).arg(size.height())};
    const auto add = [&](const char* label, const QString& value) {
        lines << QCoreApplication::translate("BrowserItem", label) + ": " + value;
    };
    // Shorter names are what cameras write for "unknown".
    constexpr int kShortestName = 4;
    // QT_TRANSLATE_NOOP only marks the labels for translation; add looks them up, and its context
    // must stay the same "BrowserItem".
    for (const auto& [label, key] : {std::pair{QT_TRANSLATE_NOOP("BrowserItem", "Model"), Field::CameraModel},
                                     {QT_TRANSLATE_NOOP("BrowserItem", "Lens"), Field::LensModel}}) {
        if (const QString name = item.GetValueString(key); name.size() >= kShortestName)
            add(label, name);
    }
    for (const auto& [label, key] : {std::pair{QT_TRANSLATE_NOOP("BrowserItem", "Focal length"), Field::FocalLength},
                                     {QT_TRANSLATE_NOOP("BrowserItem", "35mm Focal"), Field::FocalLength35mm}}) {
        if (const double length = item.GetDoubleValue(key); length > 0)
            add(label, QString::number(length, 'f', 1));
    }
    return lines.join('\n');
}

} // namespace

BrowserImageItem::BrowserImageItem(MediaItemPtr item, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_item(std::move(item))
{
    // Presses are left to BrowserItem, which finds the row from the scene position.
    setAcceptedMouseButtons(Qt::NoButton);
    setToolTip(LiteralTooltip(m_item->DisplayName()));
}

void BrowserImageItem::SetCellSize(int size)
{
    // Filling a page sets the size again even when it is unchanged; without this return each such
    // pass would make good thumbnails dirty.
    if (size == m_size)
        return;
    // Must come before m_size changes, since boundingRect() is made from it and the scene still
    // needs the old one.
    prepareGeometryChange();
    m_size = size;
    m_dirty = true;
}

QSize BrowserImageItem::ThumbArea() const
{
    // A cell of 160 at a device pixel ratio of 1.5 gives (160 - 12) * 1.5 = 222. The lower bound
    // covers a cell whose size is still 0, where the margins would make the side negative.
    const int side = std::max(static_cast<int>((m_size - 2 * kMargin) * DevicePixelRatio()), 1);
    return {side, side};
}

void BrowserImageItem::SetMark(Mark mark)
{
    // UpdateMarks sets the mark of every laid-out cell, so only those whose mark differs are
    // repainted.
    if (std::exchange(m_mark, mark) != mark)
        update();
}

void BrowserImageItem::SetThumbnail(const QPixmap& pixmap, bool preliminary)
{
    setData(BrowserItemData::kPreliminary, preliminary);
    // The limit is one image pixel per device pixel: a 100x50 image at ratio 2 is drawn no larger
    // than 50x25. Where the pixmap is larger than the stated image size, its own sides count.
    Show(pixmap, QSizeF(m_item->GetPixelSize().expandedTo(pixmap.size())) / DevicePixelRatio(), Describe(*m_item));
}

void BrowserImageItem::ShowStatus()
{
    setData(BrowserItemData::kPreliminary, false);
    const QPixmap own = m_item->GetStatusPixmap();
    // An item without a status picture gets the general one, and then its name as the tooltip
    // instead of a status message. Either way Show leaves the cell clean, so it does not count as
    // missing its thumbnail.
    const QPixmap status = own.isNull() ? LoadHiDpiPixmap(":/corrupted.png") : own;
    Show(status, QSizeF(status.size()) / status.devicePixelRatio(),
         own.isNull() ? m_item->DisplayName() : m_item->GetStatusMessage());
}

void BrowserImageItem::ReleaseThumbnail()
{
    setData(BrowserItemData::kPreliminary, false);
    m_thumbnail = {};
    m_dirty = true;
    update();
}

void BrowserImageItem::Show(const QPixmap& pixmap, QSizeF largestSize, const QString& toolTip)
{
    m_thumbnail = pixmap;
    m_largestSize = largestSize;
    m_dirty = false;
    setToolTip(LiteralTooltip(toolTip));
    update();
}

bool BrowserImageItem::IsPreliminary() const
{
    // A cell that has never been given this data yields an invalid variant, which reads as false.
    return data(BrowserItemData::kPreliminary).toBool();
}

// In a cell of 160 at ratio 1 the area is 148x148. A 300x200 thumbnail of a large image is fitted
// to 148x98.7 and placed at (6, 30.7); a 40x30 image keeps its size and sits at (60, 65).
QRectF BrowserImageItem::ThumbnailRect() const
{
    const double ratio = DevicePixelRatio();
    const QSizeF area = QSizeF(ThumbArea()) / ratio;
    const QSizeF size = m_thumbnail.isNull()
                            ? area
                            : QSizeF(m_thumbnail.size()).scaled(area.boundedTo(m_largestSize), Qt::KeepAspectRatio);
    // Centred within the margin, where the halves fall.
    return {QPointF((m_size - size.width()) / 2, (m_size - size.height()) / 2), size};
}

// The middle of the thumbnail gives (0.5, 0.5). Its top left corner gives (0, 0), the same as a
// point outside.
QPointF BrowserImageItem::MapSceneToThumbnail(QPointF scenePoint) const
{
    const QRectF rect = mapRectToScene(ThumbnailRect());
    if (!rect.contains(scenePoint))
        return {};
    return {(scenePoint.x() - rect.x()) / rect.width(), (scenePoint.y() - rect.y()) / rect.height()};
}

void BrowserImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(0, 0, m_size, m_size, BackgroundOf(m_mark));
    // The line between cells, in the scene's background: each cell draws the one along its left and top edges, so
    // that neighbours share one line.
    if (scene()) {
        painter->setPen(QPen(scene()->backgroundBrush().color(), 1));
        painter->drawLine(0, 0, m_size - 1, 0);
        painter->drawLine(0, 0, 0, m_size - 1);
    }

    const QRectF rect = ThumbnailRect();
    if (m_thumbnail.isNull()) {
        painter->fillRect(rect, BackgroundOf(Mark::None));
        return;
    }
    if (m_thumbnail.hasAlphaChannel()) {
        // The checkerboard runs on across the cells.
        QBrush checker = TransparencyGridBrush();
        const double tile = checker.textureImage().width();
        const QPointF at = mapToScene(rect.topLeft());
        checker.setTransform(QTransform::fromTranslate(std::fmod(at.x(), tile), -std::fmod(at.y(), tile)));
        painter->fillRect(rect, checker);
    }
    // Shows most after a change of cell size, while the old thumbnail is stretched to the new one.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(rect, m_thumbnail, m_thumbnail.rect());
    // Drawn last to lie over the picture, at a fixed place in the cell's corner whatever the
    // thumbnail's shape.
    if (IsPreliminary())
        painter->drawPixmap(kIndicatorPosition, LoadHiDpiPixmap(":/icons/preview_indicator.png"));
}
