/*
 * Runs one dialog in two modes, fixed by whether an entry was passed in: editing a stored overlay
 * or importing an image file. Editing fills the fields from the entry in the constructor;
 * importing starts with a default category and gets its file from Browse once the dialog is shown.
 * Changes to the blend mode or rotation send a layer text through EmitPreview, so listeners can
 * show the result before anything is written. Details gathers the fields both for previews and for
 * accept, which does the writing and leaves the outcome in m_entry.
 */
#include "look/ui/overlays/TextureEditDlg.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/TooltipText.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/filter/LookKeys.h"
#include "look/overlay/OverlayThumbnail.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr Preference<QString> kImportFolder{"TextureImportPath", ""};
constexpr int kFieldWidth = 250;
constexpr int kPreviewSize = 120;
constexpr int kChooserDelayMs = 10;

QLayout* RowOf(QWidget* field)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    return row;
}

} // namespace

// m_editing is declared before m_entry and so reads the argument before it is moved from. The
// widgets are created without a parent; BuildLayout puts them into the dialog's layout, which
// makes the dialog their owner.
TextureEditDlg::TextureEditDlg(QWidget* parent, FourCC kind, const QStringList& categories,
                               std::optional<TextureDef> entry)
    : QDialog(parent), m_kind(kind), m_editing(entry.has_value()), m_entry(std::move(entry)), m_preview(new QLabel),
      m_name(new QLineEdit), m_category(new QComboBox), m_blend(new QComboBox),
      m_autoRotate(new QCheckBox(tr("Auto-rotate to match image orientation"))), m_ok(new QPushButton(tr("OK"))),
      m_warning(CreateWarningRow())
{
    setWindowTitle(m_editing ? tr("Edit Overlay") : tr("Import Overlay"));
    m_preview->setMinimumSize(kPreviewSize, kPreviewSize);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_name->setObjectName("overlayName");
    m_name->setMinimumWidth(kFieldWidth);
    m_category->setObjectName("overlayCategory");
    m_category->setEditable(true);
    m_category->addItems(categories);
    m_blend->setObjectName("overlayBlendMode");
    m_blend->setToolTip(WrapTooltipText(
        tr("Select the blending mode. Opacity blending is available if the overlay contains an opacity channel.")));
    m_autoRotate->setToolTip(
        WrapTooltipText(tr("Automatically rotate the texture so that it matches the orientation of "
                           "the image. This is recommended for borders and textures.")));
    BuildLayout();

    // Connected before anything is shown, so that filling the blend list previews the overlay.
    connect(m_name, &QLineEdit::textChanged, this, &TextureEditDlg::UpdateOkButton);
    connect(m_category, &QComboBox::currentTextChanged, this, &TextureEditDlg::UpdateOkButton);
    connect(m_blend, qOverload<int>(&QComboBox::currentIndexChanged), this, &TextureEditDlg::EmitPreview);
    connect(m_autoRotate, &QCheckBox::toggled, this, &TextureEditDlg::EmitPreview);

    if (m_editing)
        ShowEntry();
    else
        SelectDefaultCategory();
    // If the default category is already the current one, no signal fires, so the button's state
    // is set here.
    UpdateOkButton();
}

void TextureEditDlg::BuildLayout()
{
    auto* grid = new QGridLayout(this);
    // The dialog keeps to its size hint, so it grows and shrinks as the warning row comes and
    // goes.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    const int labelWidth =
        GetMaxTextWidth({tr("File:"), tr("Name:"), tr("Category:"), tr("Type:"), tr("Blend Mode:")}) + 20;
    int row = 0;
    const auto addRow = [&](const QString& text, QLayout* fields) {
        auto* label = new QLabel(text);
        label->setFixedWidth(labelWidth);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 1);
        grid->addLayout(fields, row++, 2);
    };

    if (!m_editing)
        addRow(tr("File:"), CreateFileRow());
    addRow(tr("Name:"), RowOf(m_name));
    addRow(tr("Category:"), RowOf(m_category));
    addRow(tr("Blend Mode:"), RowOf(m_blend));
    addRow({}, RowOf(m_autoRotate));
    // Added when the number of rows is known. Importing gives five, so the preview spans rows 0 to
    // 4, the buttons take row 5 and the warning row 6. Editing has no file row, and the buttons
    // and warning move up by one.
    grid->addWidget(m_preview, 0, 0, row, 1, Qt::AlignTop);
    grid->addLayout(CreateButtonRow(), row, 2);
    grid->addWidget(m_warning, row + 1, 0, 1, 3, Qt::AlignVCenter);
    // FillBlendList decides later whether to show it; when importing, that is not before a file is
    // chosen.
    m_warning->hide();
}

QLayout* TextureEditDlg::CreateFileRow()
{
    m_file = new QLineEdit;
    m_file->setReadOnly(true);
    m_file->setMinimumWidth(kFieldWidth);
    auto* browse = new QPushButton(tr("..."));
    browse->setObjectName("textureBrowse");
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &TextureEditDlg::Browse);

    QLayout* row = RowOf(m_file);
    row->setSpacing(4);
    row->addWidget(browse);
    return row;
}

QLayout* TextureEditDlg::CreateButtonRow()
{
    auto* cancel = new QPushButton(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Ends in the override below, since accept is virtual.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_ok->setDefault(true);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addStretch();
    for (QPushButton* button : {cancel, m_ok}) {
        button->setStyleSheet(MakeFontStyleSheet("QPushButton", FontRole::Heading));
        row->addWidget(button);
    }
    return row;
}

QWidget* TextureEditDlg::CreateWarningRow()
{
    auto* icon = new QLabel;
    icon->setPixmap(LoadHiDpiPixmap(":/icons/warningIcon"));
    auto* text = new QLabel(
        tr("The imported texture does not contain an opacity channel.<br/> Opacity blend mode will be disabled."));
    text->setStyleSheet(MakeFontStyleSheet("QLabel", FontRole::Heading));

    auto* warning = new QWidget;
    warning->setObjectName("overlayWarning");
    auto* row = new QHBoxLayout(warning);
    row->setContentsMargins({});
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* learnMore = new QPushButton(tr("Learn More"));
    learnMore->setAutoDefault(false);
    connect(learnMore, &QPushButton::clicked, this, [this] { OpenWebPage(this, WebAddress::OverlayHelp); });
    row->addWidget(learnMore);
    return warning;
}

void TextureEditDlg::ShowEntry()
{
    m_name->setText(m_entry->Name());
    m_category->setCurrentIndex(std::max(0, m_category->findText(m_entry->Category())));
    m_preview->setPixmap(m_entry->ThumbnailPixmap());
    // Comes before the stored blend mode and rotation are set, since it refills the list and
    // resets both to defaults.
    FillBlendList(MakeOverlayThumbnail(m_entry->imagePath).hasAlphaChannel());

    const SingleLayer layer = m_entry->StoredLayer();
    // A stored mode missing from the list gives -1 and so index 0: Opacity for an image without an
    // alpha channel becomes Multiply.
    m_blend->setCurrentIndex(std::max(0, m_blend->findData(int(layer.blendMode))));
    m_autoRotate->setChecked(layer.autoRotateMode == AutoRotateMode::Automatic);
}

void TextureEditDlg::SelectDefaultCategory()
{
    const QString kind = m_kind == Key::BorderLayer     ? tr("Border")
                         : m_kind == Key::TexturesLayer ? tr("Texture")
                                                        : tr("Light Effect");
    // Untranslated, this gives "My Borders" or "My Light Effects". It is added only if missing, so
    // the list gets no duplicate.
    const QString category = tr("My %1s").arg(kind);
    if (m_category->findText(category) < 0)
        m_category->addItem(category);
    m_category->setCurrentIndex(m_category->findText(category));
}

void TextureEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised dialog is
    // restored, and must not open the chooser again.
    if (event->spontaneous())
        return;
    if (!m_editing) {
        QTimer::singleShot(kChooserDelayMs, this, &TextureEditDlg::Browse);
    } else if (!std::exchange(m_previewedOnShow, true)) {
        // Whoever listens connects after the dialog is built, which previewed the overlay already.
        EmitPreview();
    }
}

void TextureEditDlg::Browse()
{
    const QString folder = kImportFolder.Get();
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Texture"), folder.isEmpty() ? QDir::homePath() : folder,
                                     tr("Images (*.png *.jpeg *.jpg *.tif *.tiff)"));
    if (path.isEmpty()) {
        reject();
        return;
    }
    const QImage thumbnail = IsImportableOverlay(path) ? MakeOverlayThumbnail(path) : QImage();
    if (thumbnail.isNull()) {
        ShowTitledMessage(this, QMessageBox::Critical, tr("Invalid Texture"),
                          tr("Cannot load the chosen texture file, please choose another."));
        return;
    }

    // Nothing is stored until the file has proved readable, so after an error the earlier choice
    // still holds.
    const QFileInfo file(path);
    m_sourcePath = path;
    // Set before FillBlendList, whose index changes already run EmitPreview with this path.
    m_previewPath = PreviewPathOf(path);
    m_thumbnail = thumbnail;
    kImportFolder.Set(file.absolutePath());
    m_preview->setPixmap(CompositeOnCheckerboard(QPixmap::fromImage(thumbnail)));
    m_file->setText(file.fileName());
    m_name->setText(file.completeBaseName());
    FillBlendList(thumbnail.hasAlphaChannel());
    // The signal of the name field is not enough: setText stays silent if the text is unchanged,
    // and the button also depends on m_sourcePath.
    UpdateOkButton();
    EmitPreview();
}

// The links go with m_previewFolder when the dialog is destroyed, so a previewed path does not
// outlast it. The second such file, if a PNG, is linked as preview-2.png.
QString TextureEditDlg::PreviewPathOf(const QString& path)
{
    if (!path.contains(TextureLayer::kSeparator))
        return path;
    // The separator of the layer's fields would cut the name short.
    if (!m_previewFolder)
        m_previewFolder = std::make_unique<QTemporaryDir>();
    // A name of its own for each file, so that no texture kept of the one before is taken for it.
    const QString link =
        m_previewFolder->filePath(QString("preview-%1.%2").arg(++m_previewCount).arg(QFileInfo(path).suffix()));
    // A copy is made only where linking fails. If both fail, the preview path is empty, while
    // m_sourcePath still names the file to import.
    return QFile::link(path, link) || QFile::copy(path, link) ? link : QString();
}

void TextureEditDlg::FillBlendList(bool hasAlpha)
{
    const bool isBorder = m_kind == Key::BorderLayer;
    m_autoRotate->setChecked(m_kind != Key::LightLeakLayer);
    m_warning->setVisible(isBorder && !hasAlpha);

    m_blend->clear();
    if (hasAlpha)
        m_blend->addItem(tr("Opacity"), int(BlendMode::Opacity));
    m_blend->addItem(tr("Multiply (Darker)"), int(BlendMode::Multiply));
    m_blend->addItem(tr("Screen (Lighter)"), int(BlendMode::Screen));
    m_blend->addItem(tr("Overlay"), int(BlendMode::Overlay));
    m_blend->addItem(tr("Hard Light"), int(BlendMode::HardLight));
    // Index 0 is Opacity for a border with an alpha channel and Multiply for one without. Screen
    // is looked up by its value, as it sits at 2 or 1 depending on whether Opacity was added.
    m_blend->setCurrentIndex(isBorder ? 0 : m_blend->findData(int(BlendMode::Screen)));
}

void TextureEditDlg::UpdateOkButton()
{
    m_ok->setEnabled(!m_name->text().isEmpty() && !m_category->currentText().isEmpty() &&
                     (m_editing || !m_sourcePath.isEmpty()));
}

OverlayDetails TextureEditDlg::Details() const
{
    // The blend mode is read from the integer stored with the list item, so it depends neither on
    // the translated label nor on the position.
    return {m_name->text(), m_category->currentText(), BlendMode(m_blend->currentData().toInt()),
            m_autoRotate->isChecked() ? AutoRotateMode::Automatic : AutoRotateMode::Never};
}

void TextureEditDlg::EmitPreview()
{
    emit texturePreview(TextureLayer::ToString(m_editing ? EditedOverlayLayer(*m_entry, Details())
                                                         : NewOverlayLayer(m_kind, m_previewPath, Details())));
}

void TextureEditDlg::accept()
{
    if (!m_editing)
        m_entry = ImportOverlay(m_kind, m_sourcePath, m_thumbnail, Details());
    // Either failure leads to the message, after which the dialog still closes as accepted. A
    // failed import leaves m_entry empty, so callers must look at Entry() and not only at the
    // dialog's result.
    if (!m_entry || (m_editing && !RewriteOverlay(*m_entry, Details()))) {
        const QString failure =
            m_editing ? tr("Your changes to %1 could not be saved.") : tr("%1 could not be imported.");
        ShowTitledMessage(this, QMessageBox::Critical, windowTitle(),
                          failure.arg(m_name->text()) + ' ' +
                              tr("Check that your user folder can be written to and that its disk is not full."));
    }
    QDialog::accept();
}
