/*
 * Turns stepping, a grid choice, the `ImageSelected` signal and a pushed parameter value into
 * calls of `SelectImage`. That checks the name against `GetImageList`, brings picture, caption and
 * step buttons in line with it, and reports a new name. `m_current` is the state they share, and
 * it stays empty until a first listed name is chosen. Pictures come from the subclass through
 * `GetImage` and are turned into icons for both the button and the grid.
 */
#include "UILib/widgets/controls/BaseImageSelector.h"

#include "UILib/widgets/WindowSessionLink.h"
#include "ovlib/image/OVImageBuffer.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr QSize kButtonPadding{20, 20};
constexpr QSize kGridPadding{20, 30};
constexpr double kGridColumns = 3.34;
constexpr double kGridRows = 4.1;
constexpr int kRefreshDelayMs = 10;

} // namespace

BaseImageSelector::BaseImageSelector(const WindowSessionLink& session, FourCC key, const QString& label,
                                     const QString& toolTip, QSize iconSize, QWidget* extra)
    : SingleKeyControl(key), m_session(session), m_iconSize(iconSize), m_imageButton(new QPushButton),
      m_nameLabel(new QLabel), m_previousButton(MakeStepButton(tr("<"), -1)), m_nextButton(MakeStepButton(tr(">"), 1))
{
    setToolTip(toolTip);
    m_imageButton->setFixedSize(iconSize + kButtonPadding);
    m_imageButton->setIconSize(iconSize);
    m_imageButton->setFocusPolicy(Qt::NoFocus);
    // `GetImage` is pure virtual here and cannot be called during construction, so a transparent
    // pixmap fills the icon until a name is selected.
    QPixmap placeholder(iconSize);
    placeholder.fill(Qt::transparent);
    m_imageButton->setIcon(placeholder);
    connect(m_imageButton, &QPushButton::clicked, this, &BaseImageSelector::ShowAll);
    connect(this, &BaseImageSelector::ImageSelected, this, [this](const QString& name) { SelectImage(name); });

    // The timer repeats by itself; `RefreshImage` stops it, which makes it fire once for each
    // burst of starts.
    m_refreshTimer.setInterval(kRefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &BaseImageSelector::RefreshImage);

    auto* steps = new QHBoxLayout;
    steps->setSpacing(0);
    steps->addWidget(m_previousButton);
    steps->addWidget(m_nextButton);

    auto* column = new QVBoxLayout;
    if (!label.isEmpty())
        column->addWidget(new QLabel(label), 0, Qt::AlignCenter);
    column->addWidget(m_imageButton);
    column->addLayout(steps);
    column->addWidget(m_nameLabel, 0, Qt::AlignCenter);

    auto* row = new QHBoxLayout(this);
    row->addLayout(column);
    if (extra)
        row->addWidget(extra, 1);
    else
        row->addStretch();
}

// Defined here, where `QDialog` is a complete type, as destroying `m_grid` requires.
BaseImageSelector::~BaseImageSelector() = default;

QToolButton* BaseImageSelector::MakeStepButton(const QString& text, int step)
{
    auto* button = new QToolButton;
    button->setText(text);
    button->setMaximumHeight(15);
    connect(button, &QToolButton::clicked, this, [this, step] { MoveBy(step); });
    return button;
}

void BaseImageSelector::SelectImage(const QString& name, bool emitUndo)
{
    // Compared before `m_current` changes below. With nothing current, an empty name counts as not
    // new, so the first name is then not reported but only written into the window's set.
    const bool isNew = name != m_current;
    const QStringList names = GetImageList();
    const QString chosen = name.isEmpty() ? names.value(0) : name;
    // An empty list ends here too: `chosen` is then empty and not in it. Past this point `first()`
    // and `last()` have a name to return.
    if (!names.contains(chosen))
        return;
    if (IWindowSession* session = m_session.Window(); session && name.isEmpty())
        session->SetCurrentValue(ParameterKey(), chosen);

    // The same name again only redraws the picture, after a delay; further calls within it restart
    // the timer, so they cost one redraw.
    if (chosen == m_current) {
        m_refreshTimer.start();
    } else {
        m_current = chosen;
        m_nameLabel->setText(GetDisplayName(chosen));
        RefreshImage();
    }
    m_previousButton->setEnabled(chosen != names.first());
    m_nextButton->setEnabled(chosen != names.last());

    if (isNew) {
        // A pushed value takes this path as well, but `ShowValue` passes false, so it adds no undo
        // step.
        Report(chosen);
        if (emitUndo)
            emit AddUndoStep();
    }
}

void BaseImageSelector::MoveBy(int step)
{
    // With A, B, C and C current, a step of 1 would give index 3 and does nothing. With nothing
    // current, either direction selects the first name; a current name that has left the list has
    // index -1 and stays.
    const QStringList names = GetImageList();
    const int index = names.indexOf(m_current);
    if (m_current.isEmpty())
        SelectImage({});
    else if (index >= 0 && index + step >= 0 && index + step < names.size())
        SelectImage(names[index + step]);
}

QIcon BaseImageSelector::IconForName(const QString& name) const
{
    const std::shared_ptr<const OVImageBuffer> shape = GetImage(name);
    if (!shape)
        return {};

    QImage image(shape->Width(), shape->Height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The image's rows are numbered from `rect.top`, those of the `QImage` from 0. One pixel
        // is written per sample, so a row must not hold more than `Width()` samples.
        for (const float sample : shape->Row<float>(shape->rect.top + y)) {
            // Clamping keeps the level within 0..255; a sample of 0.5 gives 127.
            const int level = static_cast<int>(qBound(0.0f, sample, 1.0f) * 255.0);
            *out++ = qRgba(level, level, level, level);
        }
    }
    return QPixmap::fromImage(image);
}

void BaseImageSelector::RefreshImage()
{
    m_refreshTimer.stop();
    m_imageButton->setIcon(IconForName(m_current));
}

void BaseImageSelector::ShowAll()
{
    const QSize cell = m_iconSize + kGridPadding;
    auto* list = new QListWidget;
    list->setObjectName("BaseImageSelector");
    list->setViewMode(QListView::IconMode);
    list->setResizeMode(QListView::Adjust);
    list->setMovement(QListView::Snap);
    list->setGridSize(cell);
    list->setIconSize(m_iconSize);
    // The fractions leave part of a further column and row in view. An icon 40 wide makes cells of
    // 60 and a list at least 200 wide.
    list->setMinimumSize(int(cell.width() * kGridColumns), int(cell.height() * kGridRows));

    for (const QString& name : GetImageList()) {
        auto* item = new QListWidgetItem(IconForName(name), {}, list);
        item->setData(Qt::UserRole, name);
        // Done before the selection signal is connected, so marking the current name does not
        // choose it and close the grid.
        if (name == m_current)
            list->setCurrentItem(item);
    }
    list->scrollToItem(list->currentItem());

    m_grid = std::make_unique<QDialog>(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowCloseButtonHint);
    m_grid->setWindowTitle(tr("Select Aperture Shape"));
    (new QHBoxLayout(m_grid.get()))->addWidget(list);

    // The selection, not the current item: a list without a current item makes its first one current when it gets the
    // focus, which would choose it unasked.
    connect(list, &QListWidget::itemSelectionChanged, this,
            [this, list] { SelectionChangedOnList(list->selectedItems().value(0)); });
    // Blocks until the dialog closes; `SelectionChangedOnList` closes it through `accept`. The
    // dialog object lives on until the next call replaces it or the control is destroyed.
    m_grid->exec();
}

void BaseImageSelector::SelectionChangedOnList(QListWidgetItem* item)
{
    // Clearing the selection also emits the signal, and then there is no item.
    if (!item)
        return;
    SelectImage(item->data(Qt::UserRole).toString());
    if (m_grid)
        m_grid->accept();
}
