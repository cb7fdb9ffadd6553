#pragma once

#include "ovlib/system/Progress.h"

#include <QObject>

/// The progress of an export to files, between the renders that report it and the dialog that shows it.
class ExportToDiskProgressAbort : public QObject, public ProgressAbortDelegate {
    Q_OBJECT

public:
    explicit ExportToDiskProgressAbort(int imageCount) : m_imageCount(imageCount) {}

    int ImageCount() const { return m_imageCount; }

    /// Of the image being rendered; for any thread. A single image's progress only moves forward.
    void SetProgress(double fraction) override;

    /// The image at `index` is next; `path` is the file to name.
    void SetCurrentImage(int index, const QString& path);

    /// The user's Cancel. Only the first counts.
    void onCancel();

signals:
    /// 0..100; emitted on render threads too.
    void SetProgressValue(int percent);
    void currentImageChanged(int index, const QString& path);
    void cancelled();
    void finished();

private:
    const int m_imageCount;
    std::atomic<int> m_percent = 0;
};
