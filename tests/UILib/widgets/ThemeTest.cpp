/*
 * Checks how palette names, style sheet, fonts and pictures combine into the look of the
 * application. Names between percent signs in the sheet are replaced by palette colours, Qt
 * applies the result, and the tests read it back from the sheet's text, from polished widgets and
 * from their pixels. InitializeTheme puts the built-in look in force for the whole application, so
 * tests of that look call it first. Palette, font group and pixel ratio are set through free
 * functions and belong to no object, so a test has to set the state it relies on before it reads
 * anything.
 */
#include "UILib/widgets/theme/Theme.h"

#include "FrameworkLib/product/Folders.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A QSet has no fixed order. Sorting gives equal sets equal lists, and makes a failed comparison
// readable because both sides print in the same order.
QStringList Sorted(const QSet<QString>& names)
{
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

void Override(const QString& name, const QByteArray& content)
{
    // The redirect and the path written below must name the same share folder, or the theme would
    // look for its installed copies elsewhere and fall back on the built-in ones.
    OverrideSystemAppSupportFolder(HomePath("share"));
    WriteFile(HomePath("share/Orvella/Velumine 7/styles/" + name), content);
}

} // namespace

TEST(ThemeTest, TheBuiltInSheetIsCompleteAndParses)
{
    // Qt reports a sheet it cannot parse as a log message and carries on. The handler turns each
    // message into a test failure, so it has to be in place before the sheet is loaded and the
    // first widget is polished.
    qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { ADD_FAILURE() << text.toStdString(); });
    InitializeTheme();
    QLabel label;
    // The sheet's colours reach a widget's palette only when it is polished, which normally
    // happens on first show. This label is never shown, so it is done by hand.
    label.ensurePolished();
    // The handler is global to the process. Taking it off here keeps messages from later code out
    // of this check.
    qInstallMessageHandler(nullptr);
    EXPECT_EQ(label.palette().color(QPalette::WindowText).name(), PaletteColor("COLOR19"));
    EXPECT_EQ(PaletteColor("COLOR0"), "#000000");
    // Lower-case black is not a way to ask for black: it gives #FF1493, while COLOR0 gives
    // #000000.
    EXPECT_EQ(PaletteColor("black"), "#FF1493");

    const QString sheet = LoadStyleSheet();
    // A percent sign left over would mean that the sheet uses a name the palette does not define.
    EXPECT_FALSE(sheet.contains('%'));
    EXPECT_TRUE(sheet.endsWith("* { font-family: Lucida Grande; } "));
    // The lazy group stops at the first closing bracket, so two pictures on one line are found
    // separately. A path that names no readable picture gives a null pixmap.
    for (auto urls = QRegularExpression(R"(url\((.*?)\))").globalMatch(sheet); urls.hasNext();) {
        const QString path = urls.next().captured(1);
        EXPECT_FALSE(QPixmap(path).isNull()) << path.toStdString();
    }
}

TEST(ThemeTest, TheBuiltInSheetStylesEveryNamedWidgetAndNothingElse)
{
    InitializeTheme();
    const QString sheet = LoadStyleSheet();
    // The selectors of the rules, without the comments.
    QString selectors;
    // The dot has to match line breaks for comments of several lines, and the lazy star keeps two
    // comments from swallowing the rules between them.
    const QRegularExpression comment(R"(/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption);
    // Only the text before each opening brace is kept, since a colour such as #fff in a rule's
    // body would pass for a widget name. "QLabel { color: red } #Pane { }" becomes "QLabel , #Pane
    // ,,". The added comma keeps the last selector of one rule apart from the first of the next.
    for (const QString& rule : QString(sheet).remove(comment).split('}'))
        selectors += rule.section('{', 0, 0) + ',';
    // The pattern needs one capture group, which holds the name. A name used by several rules is
    // counted once, as the result is a set.
    const auto found = [&](const QString& pattern) {
        QSet<QString> names;
        for (auto matches = QRegularExpression(pattern).globalMatch(selectors); matches.hasNext();)
            names << matches.next().captured(1);
        return names;
    };
    // These names, and only these, give the widget that carries one a look of its own.
    const QSet<QString> widgetNames{"BaseImageSelector",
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
                                    "zoomLevelCombo"};
    // Comparing whole sets fails in both directions: for a listed name that has lost its rule and
    // for a rule whose name is not listed.
    EXPECT_EQ(Sorted(found(R"(#(\w+))")), Sorted(widgetNames));

    // The widget types, and besides them the folder chooser, which is a dialog of the program on this platform.
    const QSet<QString> types{"QMainWindow",    "QDialog",       "QGraphicsView",    "QAbstractScrollArea",
                              "QWidget",        "QScrollBar",    "QTabWidget",       "QTabBar",
                              "QGroupBox",      "QPushButton",   "QToolButton",      "QListWidget",
                              "QListView",      "QTreeView",     "QHeaderView",      "QComboBox",
                              "QLabel",         "QCheckBox",     "QRadioButton",     "QSpinBox",
                              "QDoubleSpinBox", "QSlider",       "QLineEdit",        "QTextEdit",
                              "QToolBar",       "QFrame",        "QMenuBar",         "QMenu",
                              "QProgressBar",   "QSplitter",     "QDialogButtonBox", "OVRollUpControl",
                              "SliderEditBox",  "DoubleSpinBox", "TabWidget",        "TextureSwitchPopup",
                              "QFileDialog"};
    // A type name counts only at the start or after a space, a comma or an arrow. "QFrame#Pane >
    // QLabel" therefore gives QFrame and QLabel, and Pane is left to the check of names above.
    EXPECT_EQ(Sorted(found(R"((?:^|[\s,>])([A-Z]\w*))")), Sorted(types));

    // The indicators: branch arrows, check boxes, radio buttons, spin arrows, slider handles and the menu arrow.
    QSet<QString> indicators;
    // Only pictures in the gray folder are collected, and without the folder, so the list below
    // holds bare file names.
    for (auto urls = QRegularExpression(R"(url\(:/styles/gray/(.*?)\))").globalMatch(sheet); urls.hasNext();)
        indicators << urls.next().captured(1);
    EXPECT_EQ(Sorted(indicators),
              Sorted({"branch-open.png", "branch-closed.png", "branch-open-white.png", "branch-open-disabled.png",
                      "branch-closed-disabled.png", "checkbox-checked.png", "checkbox-unchecked.png",
                      "checkbox-checked-disabled.png", "checkbox-unchecked-disabled.png", "radio-checked.png",
                      "radio-unchecked.png", "spin-up.png", "spin-down.png", "slider-handle.png",
                      "slider-handle-disabled.png", "slider-handle-horizontal.png", "menu-arrow.png"}));
    // Both sides above are sets, so a file listed twice by mistake would go unnoticed there. The
    // count holds the list to 17 different files.
    EXPECT_EQ(indicators.size(), 17);
}

TEST(ThemeTest, TheSheetAloneColoursTheInterface)
{
    // The palette file only completes the sheet: the application keeps its style's own palette, and the style is the
    // platform's, which the sheet's style holds as its base.
    InitializeTheme();
    // A palette set on the application would also colour widgets for which the sheet has no rule,
    // and this comparison would fail.
    EXPECT_EQ(QApplication::palette(), QApplication::style()->standardPalette());
    const QList<QStyle*> bases = QApplication::style()->findChildren<QStyle*>(QString(), Qt::FindDirectChildrenOnly);
    // This has to stop the test when it fails, because the next line takes the first element.
    ASSERT_EQ(bases.size(), 1);
    // The cast gives null for a style that is not a proxy, so this fails if a wrapper is put
    // between the sheet's style and the platform's.
    EXPECT_EQ(qobject_cast<QProxyStyle*>(bases[0]), nullptr) << bases[0]->metaObject()->className();
}

TEST(ThemeTest, TheBuiltInSheetGivesEachRoleItsColour)
{
    InitializeTheme();
    // The raw file is read because LoadStyleSheet has already replaced the names that are looked
    // for here.
    const QString raw = QString::fromUtf8(ReadFile(":/styles/gray.txt"));
    QStringList unused;
    // The inner function adds COLOR0 to COLOR32, 33 names, to the six written out.
    for (const QString& name : QStringList{"BLACK", "BLUE", "TEXTCOLOR", "TEXTBRIGHT", "FEEDBACK1", "FEEDBACK2"} + [] {
             QStringList greys;
             for (int i = 0; i <= 32; ++i)
                 greys << QString("COLOR%1").arg(i);
             return greys;
         }()) {
        // The percent signs on both sides matter: without them COLOR1 would be found inside
        // %COLOR18% and never be reported as unused.
        if (!raw.contains('%' + name + '%'))
            unused << name;
    }
    // The list is exact, so the test fails when another colour falls out of use and also when one
    // of these two comes into use.
    EXPECT_EQ(unused, QStringList({"COLOR0", "COLOR16"}));

    // What a user sees in the middle of each kind of widget.
    const auto middle = [](QWidget& widget) {
        // The widget is drawn into a picture without being shown. The middle is taken from the
        // picture's own size, since at a pixel ratio of 2 the picture is 160 by 60 and its middle
        // lies at 80, 30 and not at 40, 15.
        widget.resize(80, 30);
        widget.ensurePolished();
        const QImage image = widget.grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2).name();
    };
    // None of these widgets has a text or an icon, so the middle pixel shows the background and
    // not part of a letter.
    QToolButton checked;
    checked.setCheckable(true);
    checked.setChecked(true);
    QPushButton disabled;
    disabled.setEnabled(false);
    QLineEdit field;
    QDialog dialog;
    QWidget panel;
    // The sheet picks its rule by this object name, so it has to be set before the widget is
    // polished.
    panel.setObjectName("RollUpFrameWidget");
    panel.setAttribute(Qt::WA_StyledBackground);
    const std::vector<std::pair<QWidget*, const char*>> roles{
        {&checked, "COLOR18"}, {&disabled, "COLOR28"}, {&field, "COLOR14"}, {&dialog, "COLOR9"}, {&panel, "COLOR8"}};
    for (const auto& [widget, colour] : roles)
        EXPECT_EQ(middle(*widget), PaletteColor(colour)) << widget->metaObject()->className();
}

TEST(ThemeTest, FileDialogsTakeTheThemesToolIconsMessageBoxesTheirOwnAndButtonsNone)
{
    InitializeTheme();
    // A message box shows the style's own pictures, as a widget that the sheet has no rule for.
    const QMessageBox box;
    // Asking with the box as the widget lets the sheet put in pictures of its own; asking without
    // one gives the style's. Equal pixels show that nothing was put in.
    for (const auto icon : {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion,
                            QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical}) {
        EXPECT_EQ(box.style()->standardIcon(icon, nullptr, &box).pixmap(32).toImage(),
                  box.style()->standardIcon(icon).pixmap(32).toImage())
            << icon;
    }
    const QFileDialog files;
    const QDialogButtonBox buttons(QDialogButtonBox::Ok);
    // QIcon has no comparison of its own, so both icons are drawn at the same size and their
    // pixels compared.
    const auto same = [](const QIcon& shown, const QString& file) {
        return shown.pixmap(32).toImage() == QIcon(file).pixmap(32).toImage();
    };
    const struct {
        QStyle::StandardPixmap icon;
        const char* file;
    } cases[] = {
        {QStyle::SP_ArrowBack, ":/icons/go-back.png"},
        {QStyle::SP_ArrowForward, ":/icons/go-forward.png"},
        {QStyle::SP_FileDialogToParent, ":/icons/go-up.png"},
        {QStyle::SP_FileDialogNewFolder, ":/icons/new-folder.png"},
        {QStyle::SP_FileDialogListView, ":/icons/two_columns_normal"},
        {QStyle::SP_FileDialogDetailedView, ":/icons/text_columns_normal"},
    };
    // The dialog has to be passed along, as the sheet's rules for file dialogs can only be found
    // through the widget.
    for (const auto& [icon, file] : cases)
        EXPECT_TRUE(same(files.style()->standardIcon(icon, nullptr, &files), file)) << file;
    EXPECT_TRUE(buttons.button(QDialogButtonBox::Ok)->icon().isNull());
}

TEST(ThemeTest, InstalledCopiesTakePrecedenceEvenWhenEmpty)
{
    // Each line tries one rule of the format. The byte order mark and the carriage returns are
    // ignored, and one colour may serve several names. The first line to name A wins over the
    // later blue. A line with two colons defines nothing, and a space before a name leaves %E%
    // unreplaced.
    Override("palette.txt", "\xEF\xBB\xBFred:A,B\r\nblue:A\r\ngreen:C:D\nwhite: E");
    Override("gray.txt", "%A% %B% %C% %E% %a%");
    // The palette has to be loaded before the sheet, which takes its colours from it. A and B
    // become red; %a% stays because names are case-sensitive.
    EXPECT_TRUE(LoadPalette());
    EXPECT_EQ(LoadStyleSheet(), "red red %C% %E% %a%* { font-family: Lucida Grande; } ");

    Override("palette.txt", "");
    Override("gray.txt", "");
    // An empty palette counts as a failed load and leaves the earlier colours in force, so A is
    // still red. An empty sheet is taken as it is: neither the built-in sheet nor the closing font
    // rule comes in its place.
    EXPECT_FALSE(LoadPalette());
    EXPECT_EQ(PaletteColor("A"), "red");
    EXPECT_EQ(LoadStyleSheet(), "");
}

TEST(ThemeTest, FontSizesAreInPixelsWhateverTheScreen)
{
    InitializeTheme();
    // QFontInfo tells which font is really used, where QFont only repeats the request. That is how
    // a sheet asking for Lucida Grande can end in DejaVu Sans here.
    EXPECT_EQ(QFontInfo(UIFont(FontRole::Normal)).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(UIFont(FontRole::Normal)).family(), "DejaVu Sans");

    SetUIFontSizeGroup(2);
    QLabel label;
    // This size takes the other way to the screen, as text in a style sheet, so it is read from
    // the polished label: 22 pixels for a heading in group 2.
    label.setStyleSheet(MakeFontStyleSheet("*", FontRole::Heading));
    label.ensurePolished();
    EXPECT_EQ(label.fontInfo().pixelSize(), 22);

    SetUIFontSizeGroup(3);
    // In group 3 a font that is passed in keeps its own size: 7 points go in and 7 come out.
    EXPECT_EQ(UIFont(QFont("Any", 7), FontRole::Normal).pointSize(), 7);
}

TEST(ThemeTest, DoubleResolutionPicturesAreTakenAboveRatioOne)
{
    SetHighDPIEnabled(true); // As the run starts, whatever a test before turned off.
    // Only the double picture exists, with a capital X in its name, so asking for upper.png
    // succeeds only if that spelling is tried too.
    QImage(5, 5, QImage::Format_RGB32).save(HomePath("upper@2X.png"));
    // At ratio 1 the picture is 64 wide, at ratio 2 its double of 128 is taken. At 1.5 the pixmap
    // carries 1.5 and not 2. A path that already names the double is used as it stands. A missing
    // file gives an empty pixmap of width 0 and ratio 1.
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
    // The last case left the ratio at 2, so the width of 64 comes from this switch alone.
    SetHighDPIEnabled(false);
    EXPECT_EQ(LoadHiDpiPixmap(":/corrupted.png").width(), 64);
}
