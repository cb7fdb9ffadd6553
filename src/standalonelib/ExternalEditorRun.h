#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "ovlib/system/OVResult.h"
#include "standalonelib/WindowRun.h"

class MediaCache;

/// A run as a photo manager's external editor: OK replaces the photographs by their renderings, then ends the run. A
/// disk that fills up ends nothing: the window shows again, with every adjustment as it was, to save the rest.
class ExternalEditorRun : public WindowRun {
    Q_OBJECT

public:
    /// The cache outlives the run.
    ExternalEditorRun(Parts parts, bool pollsForClients, MediaCache& cache);

protected:
    void Accepted(bool first) override;

private:
    void SaveInPlace();
    void AfterSave(OVResult result);

    MediaCache& m_cache;
    MediaList m_unsaved; ///< After a save that ran out of disk space, what is still to be saved. Empty: everything.
    QMetaObject::Connection m_savingDone;
};
