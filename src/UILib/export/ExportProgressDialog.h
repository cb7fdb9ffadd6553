#pragma once

#include <QDialog>

class ExportToDiskProgressAbort;
class QLabel;
class QProgressBar;

/// Shows an export's progress and lets the user cancel it. It closes when the export has finished.
class ExportProgressDialog : public QDialog {
    Q_OBJECT

public:
    ExportProgressDialog(ExportToDiskProgressAbort& progress, bool saving, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetCurrentImage(int index, const QString& path);

    const int m_imageCount;
    QProgressBar* m_imageBar;
    QLabel* m_fileName;
    QProgressBar* m_overallBar;
    QLabel* m_count;
};
