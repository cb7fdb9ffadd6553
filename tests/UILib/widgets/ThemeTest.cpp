#include "UILib/widgets/theme/Theme.h"

#include "FrameworkLib/product/Folders.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

void Override(const QString& name, const QByteArray& content)
{
    OverrideSystemAppSupportFolder(HomePath("share"));
    WriteFile(HomePath("share/Orvella/Velumine 7/styles/" + name), content);
}

} // namespace

TEST(ThemeTest, TheBuiltInSheetIsCompleteAndParses)
{
    qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { ADD_FAILURE() << text.toStdString(); });
    InitializeTheme();
    QLabel label;
    label.ensurePolished();
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(label.palette().color(QPalette::WindowText).name(), PaletteColor("COLOR19"));
    EXPECT_EQ(PaletteColor("COLOR0"), "#000000");
    EXPECT_EQ(PaletteColor("black"), "#FF1493");

    const QString sheet = LoadStyleSheet();
    EXPECT_FALSE(sheet.contains('%'));
    EXPECT_TRUE(sheet.endsWith("* { font-family: Lucida Grande; } "));
    for (auto urls = QRegularExpression(R"(url\((.*?)\))").globalMatch(sheet); urls.hasNext();) {
        const QString path = urls.next().captured(1);
        EXPECT_FALSE(QPixmap(path).isNull()) << path.toStdString();
    }
}

TEST(ThemeTest, TheBuiltInSheetStylesEveryNamedWidgetAndEverySpinBox)
{
    InitializeTheme();
    const QString sheet = LoadStyleSheet();
    const auto selects = [&](const QString& selector) {
        return sheet.contains(QRegularExpression("(^|[\\s,}>])" + QRegularExpression::escape(selector) + "[\\s,:{]"));
    };
    // Each of these names gives the widget that carries it a look of its own.
    for (const char* name : {"BaseImageSelector",
                             "CollapsiblePaneButton",
                             "GrainButton",
                             "GridSlider",
                             "LeftTabTool",
                             "MiddleTabTool",
                             "RightTabTool",
                             "MultiThumbWidget",
                             "NavigatorZoomButton",
                             "NavigatorZoomDropdown",
                             "NoDefault",
                             "OKButton",
                             "OKCancelMain",
                             "OriginalButton",
                             "Pane",
                             "PreviewView",
                             "RollUpFrame",
                             "RollUpFrameStyleDarker",
                             "RollUpFrameStyleDarkerWidget",
                             "RollUpFrameWidget",
                             "SliderLabel",
                             "TabInner",
                             "Thumbnail",
                             "ToolButtonCheckbox",
                             "batchThumbSplit",
                             "bottomLeftWidget",
                             "bottomRightWidget",
                             "centralPanelWidget",
                             "dummyBtn",
                             "effectFrame",
                             "filterResetButton",
                             "hrLine",
                             "leftPaneWidget",
                             "mainCancelButton",
                             "mainOKButton",
                             "mainToolBar",
                             "managePresetButton",
                             "miniTab",
                             "notificationsWidget",
                             "notifyButton",
                             "notifyDismissCheck",
                             "parameterPane",
                             "rightPaneWidget",
                             "rightScrollWidget",
                             "rightSidePane",
                             "saveOverwriteList",
                             "textureBrowse",
                             "textureBrowserBtn",
                             "textureFlipBtn",
                             "textureSwitchButton",
                             "textureSwitchControl",
                             "textureSwitchHandle",
                             "textureSwitchIcon",
                             "textureSwitchIconList",
                             "textureSwitchName",
                             "thumbSplitLine",
                             "toolBtnNoHover",
                             "userManageBar",
                             "zoomLevelCombo"}) {
        const bool styled = sheet.contains(QRegularExpression(QString("#%1\\b").arg(name)));
        EXPECT_TRUE(styled) << name;
    }
    for (const char* type : {"QSpinBox", "QDoubleSpinBox", "QListView"})
        EXPECT_TRUE(selects(type)) << type;
}

TEST(ThemeTest, TheBuiltInSheetGivesEachRoleItsColour)
{
    InitializeTheme();
    const QString raw = QString::fromUtf8(ReadFile(":/styles/gray.txt"));
    QStringList unused;
    for (const QString& name : QStringList{"BLACK", "BLUE", "TEXTCOLOR", "TEXTBRIGHT", "FEEDBACK1", "FEEDBACK2"} + [] {
             QStringList greys;
             for (int i = 0; i <= 32; ++i)
                 greys << QString("COLOR%1").arg(i);
             return greys;
         }()) {
        if (!raw.contains('%' + name + '%'))
            unused << name;
    }
    EXPECT_EQ(unused, QStringList({"COLOR0", "COLOR16"}));

    // What a user sees in the middle of each kind of widget.
    const auto middle = [](QWidget& widget) {
        widget.resize(80, 30);
        widget.ensurePolished();
        const QImage image = widget.grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2).name();
    };
    QToolButton checked;
    checked.setCheckable(true);
    checked.setChecked(true);
    QPushButton disabled;
    disabled.setEnabled(false);
    QLineEdit field;
    QDialog dialog;
    QWidget panel;
    panel.setObjectName("RollUpFrameWidget");
    panel.setAttribute(Qt::WA_StyledBackground);
    const std::vector<std::pair<QWidget*, const char*>> roles{
        {&checked, "COLOR18"}, {&disabled, "COLOR28"}, {&field, "COLOR14"}, {&dialog, "COLOR9"}, {&panel, "COLOR8"}};
    for (const auto& [widget, colour] : roles)
        EXPECT_EQ(middle(*widget), PaletteColor(colour)) << widget->metaObject()->className();
}

TEST(ThemeTest, MessageBoxesAndFileDialogsTakeTheThemesIconsAndButtonsNone)
{
    InitializeTheme();
    const QMessageBox box;
    const QFileDialog files;
    const QDialogButtonBox buttons(QDialogButtonBox::Ok);
    const auto same = [](const QIcon& shown, const QString& file) {
        return shown.pixmap(32).toImage() == QIcon(file).pixmap(32).toImage();
    };
    const struct {
        QStyle::StandardPixmap icon;
        const QWidget* widget;
        const char* file;
    } cases[] = {
        {QStyle::SP_MessageBoxInformation, &box, ":/icons/tipIcon"},
        {QStyle::SP_MessageBoxQuestion, &box, ":/icons/questionIcon"},
        {QStyle::SP_MessageBoxWarning, &box, ":/icons/warningIcon"},
        {QStyle::SP_MessageBoxCritical, &box, ":/icons/errorIcon"},
        {QStyle::SP_ArrowBack, &files, ":/styles/gray/go-back.png"},
        {QStyle::SP_ArrowForward, &files, ":/styles/gray/go-forward.png"},
        {QStyle::SP_FileDialogToParent, &files, ":/styles/gray/go-up.png"},
        {QStyle::SP_FileDialogNewFolder, &files, ":/styles/gray/new-folder.png"},
        {QStyle::SP_FileDialogListView, &files, ":/icons/two_columns_normal"},
        {QStyle::SP_FileDialogDetailedView, &files, ":/icons/text_columns_normal"},
    };
    for (const auto& [icon, widget, file] : cases)
        EXPECT_TRUE(same(widget->style()->standardIcon(icon, nullptr, widget), file)) << file;
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Ok)->icon().isNull());
}

TEST(ThemeTest, InstalledCopiesTakePrecedenceEvenWhenEmpty)
{
    Override("palette.txt", "\xEF\xBB\xBFred:A,B\r\nblue:A\r\ngreen:C:D\nwhite: E");
    Override("gray.txt", "%A% %B% %C% %E% %a%");
    EXPECT_TRUE(LoadPalette());
    EXPECT_EQ(LoadStyleSheet(), "red red %C% %E% %a%* { font-family: Lucida Grande; } ");

    Override("palette.txt", "");
    Override("gray.txt", "");
    EXPECT_FALSE(LoadPalette());
    EXPECT_EQ(PaletteColor("A"), "red");
    EXPECT_EQ(LoadStyleSheet(), "");
}

TEST(ThemeTest, FontSizesAreInPixelsWhateverTheScreen)
{
    InitializeTheme();
    EXPECT_EQ(QFontInfo(UIFont(FontRole::Normal)).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(UIFont(FontRole::Normal)).family(), "DejaVu Sans");

    SetUIFontSizeGroup(2);
    QLabel label;
    label.setStyleSheet(MakeFontStyleSheet("*", FontRole::Heading));
    label.ensurePolished();
    EXPECT_EQ(label.fontInfo().pixelSize(), 22);

    SetUIFontSizeGroup(3);
    EXPECT_EQ(UIFont(QFont("Any", 7), FontRole::Normal).pointSize(), 7);
}

TEST(ThemeTest, DoubleResolutionPicturesAreTakenAboveRatioOne)
{
    SetHighDPIEnabled(true); // As the run starts, whatever a test before turned off.
    QImage(5, 5, QImage::Format_RGB32).save(HomePath("upper@2X.png"));
    const struct {
        float ratio;
        QString path;
        int width;
        double pixmapRatio;
    } cases[] = {{1, ":/corrupted.png", 64, 1},         {2, ":/corrupted.png", 128, 2},
                 {1.5, ":/icons/plus_normal", 32, 1.5}, {2, ":/corrupted@2x.png", 128, 2},
                 {2, HomePath("upper.png"), 5, 2},      {2, ":/missing.png", 0, 1}};
    for (const auto& [ratio, path, width, pixmapRatio] : cases) {
        SetDevicePixelRatio(ratio);
        EXPECT_EQ(LoadHiDpiPixmap(path).width(), width) << path.toStdString();
        EXPECT_EQ(LoadHiDpiPixmap(path).devicePixelRatio(), pixmapRatio) << path.toStdString();
    }
    SetHighDPIEnabled(false);
    EXPECT_EQ(LoadHiDpiPixmap(":/corrupted.png").width(), 64);
}
