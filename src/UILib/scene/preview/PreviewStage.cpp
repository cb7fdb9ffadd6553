#include "UILib/scene/preview/PreviewStage.h"

#include "UILib/scene/preview/PreviewItem.h"

#include <QCursor>

PreviewStage::~PreviewStage()
{
    // Discarded items too, which may still be waiting for the event loop.
    qDeleteAll(findChildren<PreviewItem*>(QString(), Qt::FindDirectChildrenOnly));
}

PreviewItem& PreviewStage::Show(const MediaItemPtr& image, const QPixmap& placeholder, bool keepOthers)
{
    const bool showOriginal = m_current && m_current->IsShowingOriginal();
    if (m_current) {
        m_current->disconnect(this);
        m_current->hide();
    }

    // An item that was kept for a tool that has closed since still has the size of the uncropped image.
    if (!keepOthers)
        DiscardAllBut(m_current);
    PreviewItem*& item = m_items[image.get()];
    if (!item) {
        item = new PreviewItem(m_scene, m_cache, image, placeholder);
        item->setParent(this);
    } else {
        // Its parameters may have changed while it was hidden.
        item->AbortRendering();
    }
    m_current = item;
    m_current->show();
    m_current->SetSplitMode(m_splitMode);
    m_current->SetShowOriginal(showOriginal);
    connect(m_current, &PreviewItem::Rendered, this, &PreviewStage::Rendered);
    connect(m_current, &PreviewItem::VisiblePartChanged, this, &PreviewStage::VisiblePartChanged);

    for (QGraphicsItem* control : std::as_const(m_controls))
        control->setParentItem(m_current);
    if (!keepOthers)
        DiscardAllBut(m_current);
    return *m_current;
}

void PreviewStage::Clear()
{
    SetShowOriginal(false);
    m_current = nullptr;
    DiscardAllBut(nullptr);
}

void PreviewStage::DiscardAllBut(const PreviewItem* kept)
{
    for (PreviewItem* item : std::exchange(m_items, {})) {
        if (item == kept) {
            m_items.insert(item->Item().get(), item);
            continue;
        }
        item->disconnect(this);
        item->ReleaseControls();
        item->AbortRendering();
        item->hide();
        // It may be in the middle of handling the click that led here.
        item->deleteLater();
    }
}

void PreviewStage::SetSplitMode(SplitMode mode)
{
    m_splitMode = mode;
    if (m_current)
        m_current->SetSplitMode(mode);
}

void PreviewStage::SetShowOriginal(bool show)
{
    if (!m_current || m_current->IsShowingOriginal() == show)
        return;
    m_current->SetShowOriginal(show);
    m_current->setCursor(QCursor(m_current->CursorForGeometry()));

    // Each control comes back as it was before the unprocessed image showed, whatever was done to it meanwhile.
    for (QGraphicsItem* control : std::as_const(m_controls)) {
        if (show) {
            if (!m_hiddenControls.contains(control))
                m_hiddenControls.insert(control, control->isVisible());
            control->hide();
        } else {
            control->setVisible(m_hiddenControls.value(control, false));
        }
    }
    if (!show)
        m_hiddenControls.clear();
}
