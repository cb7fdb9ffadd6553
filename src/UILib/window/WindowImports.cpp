#include "UILib/window/WindowImports.h"

#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/scene/MainScene.h"
#include "UILib/window/ImageOpening.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTimer>

WindowImports::WindowImports(QWidget& window, Importer& importer, MainScene& scene, FolderView* tree)
    : m_window(window), m_importer(importer), m_scene(scene)
{
    // An import tells of each item as it enters the library; the scene shows them together once the import is over.
    connect(&importer, &Importer::FilesAdded, this, [this](const MediaItemPtr& item) {
        if (m_imported.isEmpty())
            QTimer::singleShot(0, this, &WindowImports::ShowImported);
        m_imported << item;
    });
    if (tree)
        KeepImportedFoldersInTree(*tree, importer);
}

void WindowImports::ChooseFiles()
{
    ChooseAndImportImages(&m_window, m_importer);
    ShowImported();
}

void WindowImports::Import(const QList<QUrl>& urls)
{
    if (CurrentHostKind() != HostKind::Standalone)
        return;
    {
        // The browser shows all that the drop brought, also when a message about one of its files comes between.
        const QScopedValueRollback dropping(m_dropping, true);
        ImportDroppedUrls(m_importer, urls);
    }
    ShowImported();
}

void WindowImports::DragEnter(QDragEnterEvent& event)
{
    if (event.mimeData()->hasUrls())
        event.acceptProposedAction();
}

void WindowImports::Drop(const QDropEvent& event)
{
    Import(event.mimeData()->urls());
}

void WindowImports::ShowImported()
{
    if (!m_imported.isEmpty() && !m_dropping)
        m_scene.InitializeScene(std::exchange(m_imported, {}));
}
