/*
 * Shows one bar for the image in work and another for the whole run, both driven by signals of the
 * ExportToDiskProgressAbort object. Cancelling goes the other way: rejecting the dialog calls that
 * object's onCancel, while its finished signal accepts the dialog and so cancels nothing. A wait
 * cursor is in force while the dialog is shown.
 */
#include "UILib/export/ExportProgressDialog.h"

#include "FrameworkLib/export/ExportToDiskProgressAbort.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QProgressBar* MakeBar()
{
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setValue(0);
    return bar;
}

QLabel* MakeLabel()
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(150);
    label->setStyleSheet(MakeFontStyleSheet("QLabel", FontRole::Normal));
    return label;
}

} // namespace

ExportProgressDialog::ExportProgressDialog(ExportToDiskProgressAbort& progress, bool saving, QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_imageCount(progress.ImageCount()),
      m_imageBar(MakeBar()), m_fileName(MakeLabel()), m_overallBar(MakeBar()), m_count(MakeLabel())
{
    setModal(true);
    setWindowTitle(saving ? tr("Saving...") : tr("Exporting..."));
    setMinimumSize(250, 50);

    auto* cancel = new QPushButton(tr("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_imageBar);
    layout->addWidget(m_fileName);
    layout->addWidget(m_overallBar);
    layout->addWidget(m_count);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    // For a single image the overall bar and the count would add nothing, so they are hidden
    // before adjustSize() measures the contents.
    m_overallBar->setHidden(m_imageCount < 2);
    m_count->setHidden(m_imageCount < 2);
    adjustSize();

    // Shortcuts that do nothing keep these keys from the windows behind.
    new QShortcut(QKeySequence::Delete, this);
    new QShortcut(Qt::Key_Backspace, this);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Bound to rejected and not to the button, so that the Escape key cancels the export too.
    connect(this, &QDialog::rejected, &progress, &ExportToDiskProgressAbort::onCancel);
    connect(&progress, &ExportToDiskProgressAbort::SetProgressValue, m_imageBar, &QProgressBar::setValue);
    connect(&progress, &ExportToDiskProgressAbort::currentImageChanged, this, &ExportProgressDialog::SetCurrentImage);
    connect(&progress, &ExportToDiskProgressAbort::finished, this, &QDialog::accept);
}

void ExportProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Override cursors form a stack, so each push here needs its pop in hideEvent. Both leave out
    // spontaneous events, which the window system sends, for instance when the window is minimised
    // or restored.
    if (!event->spontaneous())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void ExportProgressDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        QGuiApplication::restoreOverrideCursor();
}

void ExportProgressDialog::SetCurrentImage(int index, const QString& path)
{
    // The share in double precision, then truncated: 29 of 50 shows 57, since 29 / 50 x 100 comes out just below 58.
    m_overallBar->setValue(static_cast<int>(double(index + 1) / m_imageCount * 100));
    m_count->setText(tr("Image %1 of %2").arg(index + 1).arg(m_imageCount));
    const QFontMetrics metrics(UIFont(FontRole::Normal));
    // Eliding at the left keeps the end of a long name, with its extension, in view.
    m_fileName->setText(metrics.elidedText(QFileInfo(path).fileName(), Qt::ElideLeft, m_imageBar->width()));
}
