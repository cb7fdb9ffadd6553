#pragma once

#include "FrameworkLib/library/ItemResponder.h"
#include "FrameworkLib/tasks/OVThread.h"

/// For as long as it lives, rewrites in the background the sidecar of every image whose look or metadata changes.
/// Its destruction writes what is still pending.
class MetaDataResponderThread : public OVThread {
    Q_OBJECT

public:
    MetaDataResponderThread();
    ~MetaDataResponderThread() override;

    void process() override;

signals:
    /// The edits of this photograph could not be saved. Emitted on the task's thread.
    void writeFailed(const QString& imagePath);

private:
    void WritePending();

    ItemResponder m_responder{ChangeKind::RenderParams, ChangeKind::MetaData};
};
