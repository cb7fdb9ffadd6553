/*
 * Builds the wizard's window and leads the user through its steps. The buttons go through
 * RequestMove(), which asks the page for leave, while a page's own moveRequested goes to Move()
 * directly. Move() lets the old page finish, takes the next index from StepAfter(), enters the new
 * page and has Refresh() bring buttons and step marks up to date. Pages and indicators share one
 * index, and the hosts page is the common source of the selection for the steps behind it.
 */
#include "installer/ui/SetupController.h"

#include "FrameworkLib/product/Product.h"
#include "installer/RunningHosts.h"
#include "installer/ui/ApertureRunPage.h"
#include "installer/ui/HostsPage.h"
#include "installer/ui/InstallFilesPage.h"
#include "installer/ui/LicensePage.h"
#include "installer/ui/RegisterPage.h"
#include "installer/ui/RunningHostPage.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>

using Direction = SetupPage::Direction;

SetupController::SetupController(const InstallerSetup& setup)
    : m_installation(setup), m_pages(new QStackedWidget), m_backwardButton(new QPushButton),
      m_forwardButton(new QPushButton)
{
    setWindowTitle(tr("Install %1").arg(ProductNameAndVersion()));
    setWindowIcon(QIcon(setup.files.payloadRoot + "/Standalone/com.orvella.velumine7.svg"));
    resize(720, 460);

    auto* indicators = new QVBoxLayout;
    indicators->setSpacing(14);
    auto* hosts = new HostsPage;
    // The order of these calls numbers the steps from 0, and the step constants that StepAfter()
    // uses must agree with it.
    addStep(new LicensePage, *indicators);
    addStep(hosts, *indicators);
    // The selection is read at each check, so it reflects the ticks of that moment.
    addStep(new RunningHostPage(
                setup.runningPrograms,
                [hosts](const QStringList& running) { return CheckForRunningHosts(hosts->selectedHosts(), running); }),
            *indicators);
    addStep(new InstallFilesPage(m_installation, [hosts] { return hosts->selectedHosts(); }), *indicators);
    addStep(new ApertureRunPage(setup.files.programPath()), *indicators);
    addStep(new RegisterPage(m_installation, setup.files), *indicators);
    indicators->addStretch();
    MakeMenu(hosts);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    for (const auto& [button, direction] :
         {std::pair(m_backwardButton, Direction::Back), {m_forwardButton, Direction::Forward}}) {
        button->setObjectName(direction == Direction::Back ? "backwardButton" : "forwardButton");
        button->setMinimumWidth(110);
        connect(button, &QPushButton::clicked, this, [this, direction = direction] { RequestMove(direction); });
        buttons->addWidget(button);
    }
    m_forwardButton->setDefault(true);

    setCentralWidget(new QWidget);
    auto* layout = new QGridLayout(centralWidget());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setVerticalSpacing(18);
    layout->setColumnMinimumWidth(0, 180);
    layout->setColumnStretch(1, 1);
    layout->addLayout(indicators, 0, 0);
    layout->addWidget(m_pages, 0, 1);
    layout->addLayout(buttons, 1, 1);
    // The first page gets no didEnter(), so it has to be complete once constructed. This call also
    // gives the labels and buttons their texts, on which the minimum size below depends.
    Refresh();

    resize(size().expandedTo(minimumSizeHint()));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

// The stack takes ownership of the page. Each page gets exactly one label, so that m_indicators[n]
// belongs to page n.
void SetupController::addStep(SetupPage* page, QVBoxLayout& indicators)
{
    m_pages->addWidget(page);
    indicators.addWidget(m_indicators.emplace_back(new QLabel));
    m_indicators.back()->setObjectName("stepIndicator");
    connect(page, &SetupPage::buttonsChanged, this, &SetupController::Refresh);
    connect(page, &SetupPage::moveRequested, this, &SetupController::Move);
}

void SetupController::MakeMenu(HostsPage* hosts)
{
    const QString product = ProductFolderName();
    QMenu* menu = menuBar()->addMenu(tr("&Installer"));
    menu->addAction(tr("About %1").arg(product), this, [this] {
        QMessageBox::about(this, windowTitle(),
                           ProductName() + ' ' + GetBundleVersionString() + '\n' + CompanyFullName());
    });
    // Connected to the hosts page itself, so it takes effect whichever step is showing.
    menu->addAction(tr("Allow a Custom Plug-in Folder"), hosts, &HostsPage::AllowCustomInstall);
    menu->addSeparator();
    menu->addAction(tr("Hide %1 Installer").arg(product), this, &QWidget::showMinimized);
    menu->addAction(tr("Quit %1 Installer").arg(product), this, &QWidget::close, QKeySequence::Quit);
}

SetupPage& SetupController::CurrentPage() const
{
    // The cast holds because addStep(), which fills the stack, takes nothing but a SetupPage.
    return *static_cast<SetupPage*>(m_pages->currentWidget());
}

void SetupController::RequestMove(Direction direction)
{
    if (CurrentPage().canProceed(direction))
        Move(direction);
}

// After the installation, the first run comes only if apertureInstalled() and successfulInstall()
// both hold; otherwise it is skipped. Going back from the last step leads to the choice of hosts,
// not into the installation. Elsewhere the direction's number is added to the index.
int SetupController::StepAfter(Direction direction) const
{
    const int current = m_pages->currentIndex();
    if (direction == Direction::Forward && current == kInstallationStep)
        return m_installation.apertureInstalled() && m_installation.successfulInstall() ? kFirstRunStep : kFinalStep;
    if (direction == Direction::Back && current == kFinalStep)
        return kHostsStep;
    return current + static_cast<int>(direction);
}

void SetupController::Move(Direction direction)
{
    // Called in both directions and before the index changes, so a page's didProceed() also runs
    // on going back.
    CurrentPage().didProceed();
    const int next = StepAfter(direction);
    // Going back from step 0 gives -1 and going forward from step 5 gives 6; either one ends the
    // wizard.
    if (next < 0 || next >= m_pages->count()) {
        close();
        return;
    }
    m_pages->setCurrentIndex(next);
    // The page may ask to move on from within this call. Entering step 2 forward with nothing to
    // wait for runs a nested Move() to step 3, and the Refresh() below then describes step 3, as
    // it reads the index afresh.
    CurrentPage().didEnter(direction);
    Refresh();
}

void SetupController::Refresh()
{
    const int current = m_pages->currentIndex();
    m_backwardButton->setText(current == 0 ? tr("Quit") : tr("Go Back"));
    m_backwardButton->setEnabled(CurrentPage().enableBackward());
    m_forwardButton->setText(current == m_pages->count() - 1 ? tr("Finish") : tr("Continue"));
    m_forwardButton->setEnabled(CurrentPage().enableForward());

    for (int step = 0; step < m_pages->count(); ++step) {
        const QString row = step == current ? "<font color='#2f7fe0'>&#9679;</font>&nbsp; <b>%1</b>"
                                            : "<font color='gray'>&#9679;&nbsp; %1</font>";
        // The label shows rich text, so a name with "&" or "<" has to be escaped.
        const QString& name = static_cast<SetupPage*>(m_pages->widget(step))->stepIndicatorLabelText();
        m_indicators[step]->setText(row.arg(name.toHtmlEscaped()));
    }
}

void SetupController::keyPressEvent(QKeyEvent* event)
{
    // A default button answers Enter by itself only in a QDialog, and this is a main window.
    // click() does nothing on a disabled button, so Enter cannot get past a page that forbids
    // going on.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_forwardButton->click();
    else
        QMainWindow::keyPressEvent(event);
}

void SetupController::closeEvent(QCloseEvent* event)
{
    // While files are being copied the window refuses to close, whether asked by its frame, the
    // Quit entry or Move().
    event->setAccepted(!m_installation.copyInProgress());
}
