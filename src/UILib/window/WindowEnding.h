#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QScopedValueRollback>

class Exporter;
class MainScene;
class QAction;
class QCloseEvent;
class QWidget;
class WindowFrame;
class WindowSession;

/// What OK, Export, Cancel and closing the main window mean for the kind of host that the run serves. Standalone, OK
/// exports the selection and the window stays, and every way of closing it ends the run as it stands. For a photo
/// manager or an image editor, OK closes the window as accepted and Cancel as cancelled; Export is OK, except for a
/// photo manager, for which it exports the selection and leaves the window open.
class WindowEnding {
public:
    /// Everything given outlives the ending.
    WindowEnding(QWidget& window, Exporter& exporter, MainScene& scene, const WindowFrame& frame,
                 WindowSession& session);

    void Ok();
    void Export();
    void Cancel();
    /// Exports `items` without ending anything, as the scene's menu asks.
    void ExportItems(const MediaList& items);
    /// Opens the help page. Until it has opened, or the message that it could not has been read, nothing that ends the
    /// run is offered: neither the buttons nor `exportAction`, which may be null.
    void OpenHelp(QAction* exportAction);

    /// Whether the window may close now. Ignores the event when not: while busy, while rendering still has to stop, in
    /// which case it tries again shortly, or when the user keeps unsaved changes.
    bool MayClose(QCloseEvent& event);
    /// After the window's settings are saved: records the close, and accepts the event.
    void Close(QCloseEvent& event);

    /// Whether the window closed by OK, in a hosted run.
    bool WasAccepted() const { return m_accepted; }
    /// Shows the window again after an OK whose results could not all be written; it counts as not accepted until the
    /// next OK.
    void Reopen();

    /// While the value lives, the window neither exports nor closes.
    [[nodiscard]] QScopedValueRollback<bool> Busy() { return QScopedValueRollback<bool>(m_busy, true); }

private:
    QWidget& m_window;
    Exporter& m_exporter;
    MainScene& m_scene;
    const WindowFrame& m_frame;
    WindowSession& m_session;
    bool m_accepted = false;
    bool m_busy = false;
};
