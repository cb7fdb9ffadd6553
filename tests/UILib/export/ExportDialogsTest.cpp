/*
 * Checks the export dialogs from the outside: choices are made in the widgets, and the tests read
 * labels, Options(), the stored preferences and the dialog's result. The save dialog's fixture
 * clears the preferences and the target folder before each test, then builds the dialog from file
 * names; opening it again within a test shows what was remembered. The progress dialogs are driven
 * through an ExportToDiskProgressAbort, which carries progress to the dialog and a cancel back
 * from it. Modal dialogs are answered by a callback that must be set before the click that opens
 * them.
 */
#include "FrameworkLib/export/ExportPreferences.h"
#include "FrameworkLib/export/ExportToDiskProgressAbort.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/product/Preferences.h"
#include "UILib/export/ExportProgressDialog.h"
#include "UILib/export/SaveDialog.h"
#include "UILib/widgets/theme/Theme.h"
#include "support/Files.h"
#include "support/Gestures.h"
#include "support/Printers.h"
#include "support/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SaveDialogTest : public testing::Test {
protected:
    /// The dialog remembers choices and sees the files in its folder, so each test starts without either.
    SaveDialogTest()
    {
        // Wipes the stored preferences and deletes the Desktop folder under HomePath with all that
        // is in it, so files for a test have to be written after this point.
        OpenPreferences().clear();
        QDir(HomePath("Desktop")).removeRecursively();
    }

    // May be called more than once in a test. emplace destroys the earlier dialog first, so
    // pointers to its widgets are no longer valid, and the new dialog knows its past through the
    // preferences alone.
    void Open(const QStringList& names)
    {
        InitializeTheme();
        MediaList items;
        for (const QString& name : names)
            items.append(std::make_shared<ImageMediaItem>(HomePath(name)));
        m_dialog.emplace(nullptr, items);
        m_dialog->show();
        // A failed ASSERT leaves just this function, and the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*m_dialog));
    }

    template <typename T>
    T* Child(const QString& name = {})
    {
        // The default name is a null QString, with which findChild takes the first child of the
        // type whatever its name.
        return m_dialog->findChild<T*>(name);
    }

    // Types key by key over the selected text, so input checks apply as they do for a user;
    // setText would go past a validator.
    void Type(const QString& name, const QString& text)
    {
        Child<QLineEdit>(name)->selectAll();
        QTest::keyClicks(Child<QLineEdit>(name), text);
    }

    // Found by object name because its text changes between "Export" and "Continue". It shares
    // that name with other buttons, so it has to stay the last one created.
    QPushButton* ExportButton() { return m_dialog->findChildren<QPushButton*>("SaveDialogBtn").last(); }

    std::optional<SaveDialog> m_dialog;
};

TEST_F(SaveDialogTest, StartsFromItsDefaultsAndRemembersChoices)
{
    Open({"IMG_1.CR2"});
    EXPECT_EQ(Child<QLineEdit>("folder")->text(), "Desktop");
    // A raw photo cannot be written back as raw, so its example ends in .tiff although the TIFF
    // controls checked below are hidden.
    EXPECT_EQ(Child<QLabel>("example")->text(), "Example: IMG_1-Velumine.tiff");
    EXPECT_FALSE(Child<QSlider>()->isVisible());
    EXPECT_FALSE(Child<QComboBox>("bitDepth")->isVisible());

    // The slash is refused while typing, which leaves "-x", as the example of the reopened dialog
    // shows.
    Type("suffix", "-/x");
    Child<QComboBox>("fileType")->setCurrentText("TIFF");
    Child<QComboBox>("bitDepth")->setCurrentIndex(1);
    Child<QComboBox>("compression")->setCurrentText("ZIP");
    Child<QCheckBox>("resize")->click();
    Type("width", "1200");
    // Typing 5 over 1200 must not reach the options: the width last taken stays.
    Type("width", "5");
    EXPECT_EQ(m_dialog->Options().resizeWidth, 1200);
    ExportButton()->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->Options().enableResize) << "there is no height";

    // With no photos the example falls back to the name "Photo"; the suffix, type, bit depth and
    // compression come from the export accepted above.
    Open({});
    EXPECT_EQ(Child<QLabel>("example")->text(), "Example: Photo-x.tiff");
    EXPECT_TRUE(Child<QComboBox>("bitDepth")->isVisible());
    EXPECT_EQ(m_dialog->Options().bytesPerChannel, 2);
    EXPECT_EQ(m_dialog->Options().tiffCompression, "ZIP");
}

TEST_F(SaveDialogTest, AStoredValueWithNoEntryIsKeptWhileItsComboShowsTheFirst)
{
    // Both stored values lack an entry in their lists and so both combos show their first one, but
    // just the color space outlives the export.
    Pref::ExportColorSpace.Set(1234);
    Pref::TiffCompressionType.Set("LZW");
    Open({"a.jpg"});
    EXPECT_EQ(Child<QComboBox>("colorSpace")->currentText(), "sRGB");
    EXPECT_EQ(Child<QComboBox>("compression")->currentText(), "ZIP");
    ExportButton()->click();
    EXPECT_EQ(static_cast<int>(m_dialog->Options().colorSpace), 1234);
    EXPECT_EQ(Pref::ExportColorSpace.Get(), 1234);
    // But the compression is the one that its list shows.
    EXPECT_EQ(m_dialog->Options().tiffCompression, "ZIP");
    EXPECT_EQ(Pref::TiffCompressionType.Get(), "ZIP");
}

TEST_F(SaveDialogTest, OverwritingTakesASecondClick)
{
    const QString existing = WriteFile(HomePath("Desktop/b-Velumine.jpg"), "old");
    // Two of the three photos, a.CR2 and a.JPG, get the same target a-Velumine.jpg, which is
    // listed once though no such file exists yet. The third meets the file written above, so the
    // list has two lines.
    Open({"a.CR2", "a.JPG", "b.jpg"});
    Child<QComboBox>("fileType")->setCurrentText("JPEG");
    ExportButton()->click();

    const auto* list = Child<QListWidget>("saveOverwriteList");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), HomePath("Desktop/a-Velumine.jpg"));
    EXPECT_EQ(list->item(1)->text(), existing);
    // The quality changes no file name, so the warning stands and the button still says
    // "Continue".
    Child<QSlider>()->setValue(55);
    EXPECT_EQ(ExportButton()->text(), "Continue");

    // A new suffix gives new targets, so the confirmation is void and the next click checks again.
    Type("suffix", "-y");
    EXPECT_EQ(ExportButton()->text(), "Export");
    EXPECT_FALSE(list->isVisible());
    ExportButton()->click();
    // The two photos named a still share a target, now a-y.jpg, so this click warns once more and
    // the next one accepts.
    EXPECT_TRUE(m_dialog->isVisible());
    ExportButton()->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(LoadExportOptions().jpegQuality, 55);
}

TEST_F(SaveDialogTest, OtherFolderOpensAtTheChosenFolderOrItsNearestParentThatExists)
{
    constexpr Preference<QString> kSaveFolder{"FilterDialog/Velumine/Save Folder"};
    QDir().mkpath(HomePath("a"));
    WriteFile(HomePath("file"), "not a folder");
    // The case without a chosen folder has to stay first: once a later case has set the
    // preference, the default is not read again. In the last case the parent "file" exists but is
    // no folder, so the search goes on up to the home folder.
    const std::pair<QString, QString> cases[] = {
        {{}, HomePath("")}, // A first run's "Desktop/", which nobody made.
        {HomePath("a/"), HomePath("a")},
        {HomePath("a/b/c/"), HomePath("a")},
        {HomePath("file/d/"), HomePath("")},
    };
    for (const auto& [chosen, expected] : cases) {
        if (!chosen.isEmpty())
            kSaveFolder.Set(chosen);
        Open({"a.jpg"});
        QString opened;
        // The click below opens a modal chooser and does not return until it is closed, so the
        // callback must be in place first. It notes the folder and rejects, which lets the click
        // return.
        InNextDialog([&opened](QWidget& dialog) {
            if (auto* chooser = qobject_cast<QFileDialog*>(&dialog))
                opened = chooser->directory().absolutePath();
            static_cast<QDialog&>(dialog).reject();
        });
        for (QPushButton* button : m_dialog->findChildren<QPushButton*>()) {
            if (button->text() == "Other Folder")
                button->click();
        }
        EXPECT_EQ(opened, QDir(expected).absolutePath()) << chosen.toStdString();
    }
}

TEST_F(SaveDialogTest, IsLaidOutAsDesigned)
{
    Open({"a.jpg"});
    for (const auto& [name, width] :
         {std::pair("fileType", 100), {"compression", 100}, {"colorSpace", 140}, {"bitDepth", 150}, {"metadata", 110}})
        EXPECT_EQ(Child<QComboBox>(name)->minimumWidth(), width) << name;

    const auto label = [this](const QString& text) -> QLabel* {
        for (QLabel* candidate : m_dialog->findChildren<QLabel*>()) {
            if (candidate->text() == text)
                return candidate;
        }
        // A missing text is reported as a failure, and an empty label is returned so that callers
        // can go on without a check for null.
        ADD_FAILURE() << text.toStdString();
        static QLabel none;
        return &none;
    };
    const auto left = [this](const QWidget* widget) { return widget->mapTo(&*m_dialog, QPoint()).x(); };
    const auto textLeft = [&](const QString& text) {
        const QLabel* shown = label(text);
        // The part of the label that its text leaves free. With right alignment the text begins
        // after it: a label of 100 with a text of 40 starts its text 60 in.
        const int room = shown->contentsRect().width() - shown->fontMetrics().horizontalAdvance(text);
        return left(shown) + (shown->alignment() & Qt::AlignRight ? room : 0);
    };
    // "Folder:" ends where its column of 100 does; the other labels begin where their columns do.
    EXPECT_EQ(textLeft("Folder:") + label("Folder:")->fontMetrics().horizontalAdvance("Folder:"),
              m_dialog->layout()->contentsMargins().left() + 100);
    for (const auto& [heading, below] :
         {std::pair("File Settings", "File Type:"), {"File Settings", "Color Space:"}, {"Metadata", "Include:"}})
        EXPECT_EQ(textLeft(heading), textLeft(below)) << heading << " " << below;
    EXPECT_EQ(textLeft("Image Size"), left(Child<QCheckBox>("resize")));

    // The platform's spacing wherever the design gives none.
    const int across = m_dialog->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &*m_dialog);
    const int down = m_dialog->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &*m_dialog);
    EXPECT_EQ(left(Child<QLineEdit>("width")) - (left(label("Width:")) + label("Width:")->width()), across);
    EXPECT_EQ(Child<QLineEdit>("suffix")->mapTo(&*m_dialog, QPoint()).y() -
                  label("File Naming")->mapTo(&*m_dialog, QPoint(0, label("File Naming")->height())).y(),
              down);

    EXPECT_EQ(m_dialog->findChild<QRadioButton*>()->styleSheet(), "margin-left: 2px;");
    const QString quality =
        "JPEG Quality: left for smaller size and lower quality, right for larger size and high quality ";
    for (const auto& [widget, toolTip] :
         {std::pair<QWidget*, QString>(label("Width:"), "Enter image width value in pixels"),
          {Child<QLineEdit>("width"), "Enter image width value in pixels"},
          {label("Height:"), "Enter image height value in pixels"},
          {Child<QLineEdit>("height"), "Enter image height value in pixels"},
          {label("JPEG Quality: Low"), quality},
          {label("High"), quality},
          {Child<QSlider>(), quality}})
        EXPECT_EQ(widget->toolTip(), toolTip) << widget->metaObject()->className();

    // The size row: a gap before each side's label and one before "Don't Enlarge".
    QList<QSize> gaps;
    for (const QGridLayout* group : m_dialog->layout()->findChildren<QGridLayout*>()) {
        // The row's grid is known by the resize box it holds. spacerItem() is null for widgets and
        // nested layouts, so just the gaps are collected, in the order in which they were added.
        for (int i = 0; group->indexOf(Child<QCheckBox>("resize")) >= 0 && i < group->count(); ++i) {
            if (QSpacerItem* gap = group->itemAt(i)->spacerItem())
                gaps << gap->sizeHint();
        }
    }
    EXPECT_EQ(gaps, (QList<QSize>{{15, 5}, {15, 5}, {15, 5}}));

    const Qt::WindowFlags flags = m_dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
}

TEST_F(SaveDialogTest, ShowsTheQualitysTicksAndTheWholeExample)
{
    constexpr Preference<int> kFileType{"FilterDialog/Velumine/File Type", 0};
    // Stored before the dialog is built, so that it opens with the quality slider in view and its
    // ticks can be counted.
    kFileType.Set(3);
    const QString name = QString(120, 'n') + ".jpg";
    Open({name});
    // One at every tenth of the range.
    EXPECT_EQ(TickMarksBelow(*Child<QSlider>()), 11);
    // The dialog grows with its example.
    const QLabel* example = Child<QLabel>("example");
    EXPECT_EQ(example->text(), "Example: " + QString(120, 'n') + "-Velumine.jpg");
    EXPECT_GE(example->width(), example->sizeHint().width());
    // The style sheet belongs to the application and would outlast this test, so it is cleared for
    // those that follow.
    qApp->setStyleSheet({});
}

TEST_F(SaveDialogTest, ReturnPressesTheButtonThatHasTheFocus)
{
    Open({"a.jpg"});
    // A widget gets the keyboard focus just when its window is active, so showing the dialog is
    // not enough here.
    ASSERT_TRUE(ShowActive(*m_dialog));
    QAbstractButton* otherFolder = ButtonCalled(*m_dialog, "Other Folder");
    otherFolder->setFocus();
    bool chooserOpened = false;
    InNextDialog([&chooserOpened](QWidget& dialog) {
        chooserOpened = qobject_cast<QFileDialog*>(&dialog) != nullptr;
        static_cast<QDialog&>(dialog).reject();
    });
    QTest::keyClick(otherFolder, Qt::Key_Return);
    EXPECT_TRUE(chooserOpened);
    EXPECT_TRUE(m_dialog->isVisible());
    // A result of 0 with the dialog still open shows that Return did not press "Export" as well.
    EXPECT_EQ(m_dialog->result(), 0);
}

TEST(DisplayFolderPath, ShowsAFolderInTheHomeFolderRelativeToIt)
{
    const QString home = QDir::homePath();
    // Dots and trailing slashes are cleaned away first. The home path counts at the start alone:
    // "/mnt/backup" followed by it stays absolute.
    for (const auto& [folder, shown] : {std::pair(home + "/Desktop/", QString("Desktop")),
                                        {home + "/a/./b/../c", "a/c"},
                                        {"/mnt/backup" + home + "/Pictures/", "/mnt/backup" + home + "/Pictures"},
                                        {"/elsewhere/", "/elsewhere"}})
        EXPECT_EQ(DisplayFolderPath(folder), shown) << folder.toStdString();
}

TEST(ExportProgressDialog, CountsImagesAndCancelsOnce)
{
    InitializeTheme();
    ExportToDiskProgressAbort progress(5);
    const QSignalSpy cancels(&progress, &ExportToDiskProgressAbort::cancelled);
    ExportProgressDialog dialog(progress, false);
    dialog.show();
    const auto bars = dialog.findChildren<QProgressBar*>();

    progress.SetProgress(1);
    // The index counts from 0, so 2 is the third of five photos and the overall bar shows 3 / 5 =
    // 60. A new photo also sets the first bar back from 100 to 0.
    progress.SetCurrentImage(2, "/photos/b.jpg");
    EXPECT_EQ(bars[0]->value(), 0);
    EXPECT_EQ(bars[1]->value(), 60);
    EXPECT_EQ(dialog.findChildren<QLabel*>()[0]->text(), "b.jpg");
    EXPECT_EQ(dialog.findChildren<QLabel*>()[1]->text(), "Image 3 of 5");

    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape has already cancelled, so neither this second reject nor the finished signal may emit
    // cancelled again.
    dialog.reject();
    emit progress.finished();
    EXPECT_EQ(cancels.size(), 1);
    EXPECT_TRUE(progress.IsAborted());
    // By now a cursor set for the whole application must have been taken back, or it would stay
    // after the dialog.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(dialog.minimumSize(), QSize(250, 50));
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint));
}

TEST(ExportProgressDialog, TheOverallBarTruncatesTheShareOfImagesDone)
{
    InitializeTheme();
    // The share computed in double precision and then truncated: 29 / 50 x 100 lies just below 58.
    const struct {
        int count, index, shown;
    } cases[] = {{50, 28, 57}, {100, 56, 56}, {3, 0, 33}, {7, 6, 100}};
    // The photo at the index counts as done: 28 of 50 gives 29 / 50, and index 6 of 7 gives the
    // full 100.
    for (const auto& [count, index, shown] : cases) {
        ExportToDiskProgressAbort progress(count);
        ExportProgressDialog dialog(progress, false);
        progress.SetCurrentImage(index, "/photos/a.jpg");
        EXPECT_EQ(dialog.findChildren<QProgressBar*>()[1]->value(), shown) << count << " " << index;
    }
}

TEST(ExportProgressDialog, OneImagesBarNeverGoesBack)
{
    ExportToDiskProgressAbort progress(1);
    ExportProgressDialog dialog(progress, true);
    dialog.show();
    progress.SetProgress(0.5);
    // A smaller value than before is ignored, so the bar stays at 50. With a single photo the
    // overall bar says nothing more and is hidden.
    progress.SetProgress(0.2);
    EXPECT_EQ(dialog.findChildren<QProgressBar*>()[0]->value(), 50);
    EXPECT_FALSE(dialog.findChildren<QProgressBar*>()[1]->isVisible());

    emit progress.finished();
    EXPECT_FALSE(dialog.isVisible());
    // Closing because the export finished must not count as a cancel.
    EXPECT_FALSE(progress.IsAborted());
}

} // namespace
