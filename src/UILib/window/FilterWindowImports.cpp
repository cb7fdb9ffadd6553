#include "UILib/window/FilterWindow.h"

#include "UILib/scene/MainScene.h"
#include "UILib/window/FilterWindowPrivate.h"
#include "UILib/window/ImageOpening.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopedValueRollback>

// Images brought in by the open dialog or by a drop.

void FilterWindow::OfferToOpenImages()
{
    if (d->frame->folderTree)
        return;
    const QScopedValueRollback busy(d->busy, true);
    showFileOpen();
}

void FilterWindow::showFileOpen()
{
    ChooseAndImportImages(this, d->importer);
    ShowImported();
}

void FilterWindow::urlsDropped(const QList<QUrl>& urls)
{
    if (!Private::IsStandalone())
        return;
    {
        // The browser shows all that the drop brought, also when a message about one of its files comes between.
        const QScopedValueRollback dropping(d->dropping, true);
        ImportDroppedUrls(d->importer, urls);
    }
    ShowImported();
}

void FilterWindow::ShowImported()
{
    if (!d->imported.isEmpty() && !d->dropping)
        d->frame->scene->InitializeScene(std::exchange(d->imported, {}));
}

void FilterWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FilterWindow::dropEvent(QDropEvent* event)
{
    urlsDropped(event->mimeData()->urls());
}
