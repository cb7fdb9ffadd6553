/*
 * Shows a folder's path through a child text item, which does the drawing and lends the header its
 * bounds; neither item accepts mouse buttons, so clicks go to whatever lies beneath.
 */
#include "UILib/scene/browser/FolderItem.h"

#include <QGraphicsTextItem>

FolderItem::FolderItem(MediaItemPtr folder, QGraphicsItem* parent)
    : QGraphicsItem(parent), m_folder(std::move(folder)), m_text(new QGraphicsTextItem(this))
{
    setFlag(ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
    m_text->setPlainText(m_folder ? m_folder->Path() : QString());
    m_text->setDefaultTextColor(Qt::lightGray);
    m_text->setAcceptedMouseButtons(Qt::NoButton);
}

QRectF FolderItem::boundingRect() const
{
    return m_text->boundingRect();
}

void FolderItem::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}
