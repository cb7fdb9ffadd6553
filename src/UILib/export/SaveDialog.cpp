/*
 * Lets the user edit a copy of the stored export options, which the caller reads once the dialog
 * is accepted. Most controls are bound to a field of m_options, so a change lands there at once.
 * Those that decide where the files go, what they are called or their type also run
 * OnTargetsChanged, which refreshes the dependent widgets and withdraws the overwrite warning.
 * OnSaveClicked stores the options and closes the dialog, unless files would be overwritten: then
 * it lists them and waits for a second click.
 */
#include "UILib/export/SaveDialog.h"

#include "FrameworkLib/export/ExportFiles.h"
#include "FrameworkLib/export/ExportPreferences.h"
#include "UILib/widgets/inputs/TickedSlider.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QValidator>

#include <vector>

namespace {

/// The width of the label columns of the folder and the file settings.
constexpr int kLabelColumnWidth = 100;
constexpr int kRowSpacing = 10;
constexpr QSize kSizeRowSpacer{15, 5};
/// The TIFF compressions as the settings name them, in the order of their list.
const QStringList kCompressions{"ZIP", "NONE", "ORIGINAL"};

/// The folder, or the nearest of its parents that exists: a chosen folder may have gone, or never have been made.
QString NearestExistingFolder(const QString& folder)
{
    // An absolute, clean path makes every step up shorter: if only /photos exists,
    // /photos/trip/raw leads to /photos/trip and then to /photos. The root ends the search in any
    // case.
    QDir dir(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!dir.exists() && !dir.isRoot())
        dir.setPath(QDir::cleanPath(dir.absoluteFilePath("..")));
    return dir.absolutePath();
}

/// A combo box whose entries stand for values of `field`. A value that none stands for stays until the user chooses.
template <typename T>
QComboBox* MakeCombo(const char* name, int minimumWidth, T& field, std::vector<std::pair<QString, T>> entries)
{
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setMinimumWidth(minimumWidth);
    for (const auto& [text, value] : entries) {
        combo->addItem(text);
        if (value == field)
            combo->setCurrentIndex(combo->count() - 1);
    }
    // Connected after the selection above, so building the combo never writes to the field, even
    // when the first entry is shown for want of a match. The slot copies the entries but only
    // refers to the field, which must stay alive as long as the combo can signal.
    QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo,
                     [&field, entries](int index) { field = entries.at(static_cast<std::size_t>(index)).second; });
    return combo;
}

// The toggled signal also comes when code changes the tick, so OnSaveClicked can switch an option
// off through its box and have the field follow.
QCheckBox* MakeCheckBox(const QString& text, bool& field)
{
    auto* box = new QCheckBox(text);
    box->setChecked(field);
    QObject::connect(box, &QCheckBox::toggled, box, [&field](bool checked) { field = checked; });
    return box;
}

// Only numbers of at least kMinResizeSide reach the field. While the edit holds less, or nothing,
// the last accepted value stays in force.
QLineEdit* MakeSideField(const char* name, int& field)
{
    auto* edit = new QLineEdit(QString::number(field));
    edit->setObjectName(name);
    edit->setMaximumWidth(75);
    edit->setValidator(new QIntValidator(edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [&field](const QString& text) {
        if (text.toInt() >= kMinResizeSide)
            field = text.toInt();
    });
    return edit;
}

QLabel* MakeLabel(const QString& text, const QString& toolTip = {})
{
    auto* label = new QLabel(text);
    label->setToolTip(toolTip);
    return label;
}

/// Puts a label at the place and the control to its right; returns both.
QWidgetList AddLabelled(QGridLayout* grid, int row, int column, const QString& text, QWidget* control,
                        const QString& toolTip = {})
{
    auto* label = MakeLabel(text, toolTip);
    control->setToolTip(toolTip);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
    return {label, control};
}

} // namespace

QString DisplayFolderPath(const QString& folder)
{
    // Only a leading home folder goes: one further inside, as in a copy of it on a backup disk, would leave a path
    // that leads nowhere.
    const QString path = QDir::cleanPath(folder);
    // The slash keeps the match to whole folder names: with the home folder /home/me,
    // /home/me/Pictures becomes Pictures, but /home/me2/Pictures stays whole. The home folder
    // itself does not match either and is shown in full.
    const QString home = QDir::homePath() + '/';
    return path.startsWith(home) ? path.mid(home.size()) : path;
}

SaveDialog::SaveDialog(QWidget* parent, MediaList items)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_items(std::move(items)),
      m_options(LoadExportOptions())
{
    setWindowTitle(tr("Export To Folder"));
    // Must come before the groups are built: MakeCombo compares exactly, so a stored "zip" would
    // not select the "ZIP" entry.
    m_options.tiffCompression = m_options.tiffCompression.toUpper();

    // Each group at the left, as wide as it needs unless it can grow.
    auto* layout = new QGridLayout(this);
    // Ties the dialog to its size hint, so it grows when the overwrite warning appears and shrinks
    // again when it is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setVerticalSpacing(20);
    int row = 0;
    for (QGridLayout* group :
         {BuildFolderGroup(), BuildNamingGroup(), BuildFileSettingsGroup(), BuildMetadataGroup(), BuildSizeGroup()}) {
        // Where a group sets no spacing it has the platform's: in a grid whose two spacings differ, it would
        // otherwise inherit none at all.
        if (group->horizontalSpacing() < 0)
            group->setHorizontalSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, this));
        if (group->verticalSpacing() < 0)
            group->setVerticalSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this));
        layout->addLayout(group, row++, 0, 1, 2, Qt::AlignLeft);
    }
    layout->addWidget(BuildOverwriteWarning(), row++, 0, 1, 2);
    layout->addLayout(BuildButtons(), row, 0, 1, 2);
    // Only now do all the widgets exist and belong to the dialog. Called earlier, this would use
    // pointers not yet set, or show a widget without a parent as a window of its own.
    OnTargetsChanged();
}

QGridLayout* SaveDialog::BuildFolderGroup()
{
    // Both radio buttons get the dialog as their parent at once, since Qt makes only buttons with
    // the same parent exclude each other.
    auto* sameFolder = new QRadioButton(tr("Same folder as original image"), this);
    sameFolder->setStyleSheet("margin-left: 2px;");
    m_otherFolder = new QRadioButton(this);
    (m_options.saveToOriginalFolder ? sameFolder : m_otherFolder)->setChecked(true);
    // Choosing the other button unticks this one, so this one signal reports a change in either
    // direction.
    connect(sameFolder, &QRadioButton::toggled, this, [this](bool checked) {
        m_options.saveToOriginalFolder = checked;
        OnTargetsChanged();
    });

    auto* browse = new QPushButton(tr("Other Folder"));
    connect(browse, &QPushButton::clicked, this, &SaveDialog::OnBrowseClicked);

    m_folderField = new QLineEdit;
    m_folderField->setObjectName("folder");
    m_folderField->setReadOnly(true);
    m_folderField->setMinimumWidth(300);

    auto* otherFolder = new QHBoxLayout;
    otherFolder->addWidget(m_otherFolder);
    otherFolder->addWidget(browse);
    otherFolder->addWidget(m_folderField);
    auto* choices = new QVBoxLayout;
    choices->setSpacing(kRowSpacing);
    choices->addWidget(sameFolder);
    choices->addLayout(otherFolder);

    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, kLabelColumnWidth);
    grid->addWidget(MakeLabel(tr("Folder:")), 0, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addLayout(choices, 0, 1);
    return grid;
}

QGridLayout* SaveDialog::BuildNamingGroup()
{
    auto* suffix = new QLineEdit(m_options.suffix);
    suffix->setObjectName("suffix");
    // The suffix becomes part of a file name, where a slash would point into another folder. An
    // empty suffix is allowed.
    suffix->setValidator(new QRegularExpressionValidator(QRegularExpression("[^/]*"), suffix));
    connect(suffix, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_options.suffix = text;
        OnTargetsChanged();
    });

    m_example = new QLabel;
    m_example->setObjectName("example");
    m_example->setTextFormat(Qt::PlainText);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(tr("File Naming")), 0, 0, Qt::AlignRight);
    AddLabelled(grid, 1, 0, tr("Suffix:"), suffix);
    grid->addWidget(m_example, 2, 1);
    return grid;
}

QGridLayout* SaveDialog::BuildFileSettingsGroup()
{
    auto* type = MakeCombo("fileType", 100, m_options.fileType,
                           {{"JPEG", FileType::Jpeg}, {"TIFF", FileType::Tiff}, {tr("Original"), FileType::Unknown}});
    // Qt runs slots in the order of their connection. MakeCombo connected its own first, so
    // m_options.fileType already holds the new type when OnTargetsChanged reads it.
    connect(type, qOverload<int>(&QComboBox::currentIndexChanged), this, &SaveDialog::OnTargetsChanged);
    // The entries must keep the order of kCompressions, because OnSaveClicked turns the combo's
    // index back into a name with that list.
    m_compression = MakeCombo<QString>(
        "compression", 100, m_options.tiffCompression,
        {{"ZIP", kCompressions[0]}, {tr("None"), kCompressions[1]}, {tr("Original"), kCompressions[2]}});
    auto* colorSpace = MakeCombo("colorSpace", 140, m_options.colorSpace,
                                 {{tr("sRGB"), ColorSpaceId::SRGB},
                                  {tr("AdobeRGB (1998)"), ColorSpaceId::AdobeRGB},
                                  {tr("ProPhoto RGB"), ColorSpaceId::ProPhotoRGB},
                                  {tr("Original"), kSourceColorSpace}});
    auto* depth = MakeCombo("bitDepth", 150, m_options.bytesPerChannel,
                            {{tr("8 bits/component"), 1}, {tr("16 bits/component"), 2}});

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(kRowSpacing);
    grid->setColumnMinimumWidth(0, kLabelColumnWidth);
    grid->setColumnMinimumWidth(2, kLabelColumnWidth);
    grid->setColumnStretch(3, 1);
    grid->addWidget(MakeLabel(tr("File Settings")), 0, 0);
    AddLabelled(grid, 1, 0, tr("File Type:"), type, tr("The file format in which the file will be saved"));
    AddLabelled(grid, 2, 0, tr("Color Space:"), colorSpace, tr("Color space representation for the exported file"));
    m_tiffWidgets = AddLabelled(grid, 1, 2, tr("Compress:"), m_compression,
                                tr("The type of compression to use when saving the file in TIFF format"));
    m_tiffWidgets += AddLabelled(grid, 2, 2, tr("Bit Depth"), depth,
                                 tr("For a TIFF file, the number of bits per component in the exported image. There is "
                                    "no choice for JPEG files because they are limited to 8 bits/component"));
    // Takes the same cells as the compression label and combo. That works because OnTargetsChanged
    // shows the quality row for JPEG only and the TIFF widgets for TIFF only; for "Original" both
    // are hidden.
    grid->addWidget(BuildQualityRow(), 1, 2, 1, 2);
    return grid;
}

QWidget* SaveDialog::BuildQualityRow()
{
    // The style sheet leaves Qt's own tick marks out.
    auto* slider = new TickedSlider;
    // Has to precede setValue: a slider's range ends at 99 by default, which would turn a quality
    // of 100 into 99.
    slider->setRange(0, 100);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setValue(m_options.jpegQuality);
    // The slider clamps what it is given, so a stored 120 becomes 100. No slot is connected yet,
    // so the clamped value is read back here to keep the option equal to what is shown.
    m_options.jpegQuality = slider->value();
    connect(slider, &QSlider::valueChanged, this, [this](int quality) { m_options.jpegQuality = quality; });

    m_qualityRow = new QWidget;
    auto* row = new QHBoxLayout(m_qualityRow);
    row->setContentsMargins(20, 0, 0, 0);
    row->setSpacing(5);
    const QString toolTip =
        tr("JPEG Quality: left for smaller size and lower quality, right for larger size and high quality ");
    for (QWidget* widget : {static_cast<QWidget*>(new QLabel(tr("JPEG Quality: Low"))), static_cast<QWidget*>(slider),
                            static_cast<QWidget*>(new QLabel(tr("High")))}) {
        widget->setToolTip(toolTip);
        row->addWidget(widget, widget == slider ? 1 : 0);
    }
    return m_qualityRow;
}

QGridLayout* SaveDialog::BuildMetadataGroup()
{
    auto* include = MakeCombo("metadata", 110, m_options.metadataMode,
                              {{tr("All Metadata"), MetadataMode::All}, {tr("None"), MetadataMode::None}});

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(kRowSpacing);
    grid->addWidget(MakeLabel(tr("Metadata")), 0, 0);
    AddLabelled(grid, 1, 0, tr("Include:"), include);
    grid->addWidget(MakeCheckBox(tr("Remove location Info"), m_options.stripGps), 2, 1);
    return grid;
}

QGridLayout* SaveDialog::BuildSizeGroup()
{
    m_resize = MakeCheckBox(tr("Resize to fit"), m_options.enableResize);
    m_resize->setObjectName("resize");
    auto* noEnlarge = MakeCheckBox(tr("Don't Enlarge"), m_options.noEnlarge);
    noEnlarge->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(kRowSpacing);
    grid->addWidget(MakeLabel(tr("Image Size")), 0, 0);
    grid->addWidget(m_resize, 1, 0);
    // Each side's label and field, with a gap before each label and after the last field.
    int column = 1;
    // The resize box has column 0. The width takes a gap in column 1, its label in 2 and its field
    // in 3; the height takes 4, 5 and 6. The last gap falls in 7 and the "Don't Enlarge" box in 8,
    // which takes the spare width.
    for (const auto& [name, text, field, toolTip] :
         {std::tuple("width", tr("Width:"), &m_options.resizeWidth, tr("Enter image width value in pixels")),
          std::tuple("height", tr("Height:"), &m_options.resizeHeight, tr("Enter image height value in pixels"))}) {
        grid->addItem(new QSpacerItem(kSizeRowSpacer.width(), kSizeRowSpacer.height()), 1, column++);
        for (QWidget* widget : AddLabelled(grid, 1, column, text, MakeSideField(name, *field), toolTip)) {
            widget->setEnabled(m_options.enableResize);
            // Also follows the box when OnSaveClicked unticks it, so the labels and fields never
            // stay enabled without it.
            connect(m_resize, &QCheckBox::toggled, widget, &QWidget::setEnabled);
        }
        column += 2;
    }
    grid->addItem(new QSpacerItem(kSizeRowSpacer.width(), kSizeRowSpacer.height()), 1, column++);
    grid->addWidget(noEnlarge, 1, column);
    grid->setColumnStretch(column, 2);
    return grid;
}

QWidget* SaveDialog::BuildOverwriteWarning()
{
    auto* icon = new QLabel;
    icon->setPixmap(LoadHiDpiPixmap(":/icons/warningIcon"));
    auto* text = new QLabel(tr("The following files will be overwritten. Click Continue to proceed."));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(MakeFontStyleSheet("QLabel", FontRole::Normal));
    m_overwriteList = new QListWidget;
    m_overwriteList->setObjectName("saveOverwriteList");
    m_overwriteList->setFixedHeight(100);

    // Kept in one widget so that the icon, text and list show and hide together; whether it is
    // hidden also tells OnSaveClicked which click it is handling.
    m_warning = new QWidget;
    auto* grid = new QGridLayout(m_warning);
    grid->setContentsMargins({});
    grid->setSpacing(kRowSpacing);
    grid->setColumnStretch(1, 1);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(text, 0, 1);
    grid->addWidget(m_overwriteList, 1, 0, 1, 2);
    return m_warning;
}

QLayout* SaveDialog::BuildButtons()
{
    auto* cancel = new QPushButton(tr("Cancel"));
    // Left without a text here, since OnTargetsChanged and OnSaveClicked switch it between
    // "Export" and "Continue".
    m_exportButton = new QPushButton;
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_exportButton, &QPushButton::clicked, this, &SaveDialog::OnSaveClicked);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch();
    for (QPushButton* button : {cancel, m_exportButton}) {
        button->setObjectName("SaveDialogBtn");
        button->setStyleSheet(MakeFontStyleSheet("QPushButton", FontRole::Heading));
        row->addWidget(button);
    }
    m_exportButton->setDefault(true);
    return row;
}

void SaveDialog::OnBrowseClicked()
{
    // Unticks the "same folder" button, whose slot then clears saveToOriginalFolder and refreshes
    // the dialog. This happens before the chooser opens, so cancelling the chooser keeps the new
    // choice with the folder as it was.
    m_otherFolder->setChecked(true);
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Browse For Folder"), NearestExistingFolder(m_options.folder));
    if (folder.isEmpty())
        return;
    // The folder is stored with a slash at its end: /photos/out becomes /photos/out/, while the
    // root, which already ends in one, stays as it is.
    m_options.folder = folder.endsWith('/') ? folder : folder + '/';
    OnTargetsChanged();
}

void SaveDialog::OnSaveClicked()
{
    // What the list shows, also for a stored compression that none of its entries stands for.
    m_options.tiffCompression = kCompressions.value(m_compression->currentIndex());
    // The side fields accept nothing this small, so such a value can only have been loaded with
    // the options. Unticking the box clears enableResize through its slot, which has to happen
    // before the options are stored and used below.
    if (std::min(m_options.resizeWidth, m_options.resizeHeight) < kMinResizeSide)
        m_resize->setChecked(false);
    // Runs on the first click already, so the choices are kept even if the user then cancels at
    // the warning.
    SaveExportOptions(m_options);

    const QStringList overwritten = FindOverwrittenFiles(m_items, m_options);
    // A warning still in place means that the user has seen the list and clicked "Continue". Any
    // change of folder, suffix or type hides it through OnTargetsChanged, so the next click checks
    // again and shows a fresh list.
    if (overwritten.isEmpty() || !m_warning->isHidden()) {
        accept();
        return;
    }
    m_overwriteList->clear();
    m_overwriteList->addItems(overwritten);
    m_warning->show();
    m_exportButton->setText(tr("Continue"));
}

void SaveDialog::OnTargetsChanged()
{
    m_folderField->setText(DisplayFolderPath(m_options.folder));
    m_folderField->setEnabled(!m_options.saveToOriginalFolder);
    m_example->setText(ExampleText());
    m_qualityRow->setVisible(m_options.fileType == FileType::Jpeg);
    for (QWidget* widget : std::as_const(m_tiffWidgets))
        widget->setVisible(m_options.fileType == FileType::Tiff);

    // The listed files belong to the former targets, so agreeing to them must not count for the
    // new ones.
    m_warning->hide();
    m_exportButton->setText(tr("Export"));
}

// Only the first item serves as the example, or "Photo" when there are none. With "Original"
// chosen, a raw file gets the TIFF extension and another file that of its own type: with the
// suffix -small, trip.jpg gives trip-small and the JPEG extension.
QString SaveDialog::ExampleText() const
{
    QString name = tr("Photo");
    FileType type = m_options.fileType;
    if (!m_items.isEmpty()) {
        const QString& path = m_items.first()->Path();
        name = QFileInfo(path).baseName();
        if (type == FileType::Unknown)
            type = IsRawFileType(FileTypeOfPath(path)) ? FileType::Tiff : FileTypeOfPath(path);
    }
    // One call with all three arguments replaces the markers in a single pass, so a file name that
    // itself contains %2 is shown unchanged. Chained calls would put the suffix into it.
    return tr("Example: %1%2.%3").arg(name, m_options.suffix, ExtensionForFileType(type));
}
