/*
 * Turns progress from any thread into whole percents, signalled only on change, and the first
 * cancel into an abort and a signal.
 */
#include "FrameworkLib/export/ExportToDiskProgressAbort.h"

void ExportToDiskProgressAbort::SetProgress(double fraction)
{
    const int percent = static_cast<int>(fraction * 100);
    int shown = m_percent;
    // A failed exchange reloads shown, so the tests run again on what another thread stored.
    do {
        if (percent == shown || (percent < shown && m_imageCount < 2))
            return;
    } while (!m_percent.compare_exchange_weak(shown, percent));
    emit SetProgressValue(percent);
}

void ExportToDiskProgressAbort::SetCurrentImage(int index, const QString& path)
{
    if (m_imageCount < 2 || index >= m_imageCount)
        return;
    emit currentImageChanged(index, path);
    SetProgress(0);
}

void ExportToDiskProgressAbort::onCancel()
{
    if (IsAborted())
        return;
    Abort();
    emit cancelled();
}
