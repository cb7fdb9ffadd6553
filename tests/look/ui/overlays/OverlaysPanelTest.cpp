/*
 * Drives the overlay panel with mouse, key and dialog events and checks what reaches the fake
 * session: parameter texts, undo steps, and counts of restores and discards. The fixture fills the
 * texture folders before it builds the panel, then passes each value the panel reports to the
 * session and back into the panel. Menus and dialogs block the call that opens them, so a test
 * queues its answers beforehand, and a timer hands them out as matching windows appear. The last
 * test needs no panel and checks popup placement on plain rectangles.
 */
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/UIFont.h"
#include "look/ui/overlays/OverlayLayerBox.h"
#include "look/ui/overlays/PopupPlacement.h"
#include "look/ui/overlays/TextureBrowser.h"
#include "look/ui/overlays/TextureEditDlg.h"
#include "look/ui/overlays/TextureSwitchControl.h"
#include "look/ui/overlays/TextureSwitchPopup.h"
#include "support/FakeWindowSession.h"
#include "support/FullDisk.h"
#include "support/Gestures.h"
#include "support/OpenedPages.h"
#include "support/OverlayTest.h"
#include "support/Printers.h"
#include "support/WindowParts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSlider>

#include <deque>
#include <set>

namespace {

/// The panel with its border switched on, in a window that echoes every value.
class OverlaysPanel : public OverlayTest {
protected:
    void SetUp() override
    {
        // Tests address these borders by icon row: A is 0, B 1, C 2, D 3 and Mine 4. D alone is
        // outside "Rough", so row 3 is the one that the filter for "Rough" hides.
        const QString builtIn = GetApplicationTextureFolder();
        m_first = AddOverlay(builtIn, Key::BorderLayer, "A", "Rough");
        m_second = AddOverlay(builtIn, Key::BorderLayer, "B", "Rough");
        AddOverlay(builtIn, Key::BorderLayer, "C", "Rough");
        AddOverlay(builtIn, Key::BorderLayer, "D", "Smooth");
        AddOverlay(GetUserTextureFolder(), Key::BorderLayer, "Mine", "Rough");
        // The one overlay of the textures layer. Its text holds the opacity 0.2 that tests alter
        // and reset to.
        m_dust = AddOverlay(builtIn, Key::TexturesLayer, "Dust");

        // Each position maps to (0, 0) here, as these tests have no picture to map to.
        m_panel = std::make_unique<TextureBrowser>(m_session.link, [](QPoint) { return QPointF(); });
        // The session is written first because Text() and Layer() read it, not the panel; the
        // second call then brings the panel's own controls into line with the value just stored.
        QObject::connect(m_panel.get(), &TextureBrowser::ValueChanged, [this](FourCC key, const QVariant& value) {
            m_session.SetCurrentValue(key, value);
            m_panel->SetValueWithKey(key, value);
        });
        QObject::connect(m_panel.get(), &TextureBrowser::AddUndoStep, [this] { m_session.AddStepToUndoStack(); });
        m_panel->SetValueWithKey(Key::BorderLayer, m_first);
        // Steps caused by pushing the first border do not count, so each test starts from zero.
        m_session.undoSteps = 0;
        // A fatal failure here keeps GoogleTest from running the test body, which would otherwise
        // send input to a window that is not active.
        ASSERT_TRUE(ShowActive(*m_panel));

        // The timer also fires in the nested event loops of menus and dialogs, so a step can run
        // while the test itself is held up in the call that opened the window.
        QObject::connect(&m_userTimer, &QTimer::timeout, [this] { TakeNextStep(); });
        m_userTimer.start(20);
    }

    // A step still queued means that an expected window never came.
    void TearDown() override { EXPECT_TRUE(m_steps.empty()); }

    QString Text(FourCC kind = Key::BorderLayer) const { return GetParamText(m_session.parameters, kind); }
    SingleLayer Layer(FourCC kind = Key::BorderLayer) const { return TextureLayer::Parse(Text(kind)); }
    // Box 0 holds the border, 1 the light effect and 2 the textures.
    OverlayLayerBox* Box(int index) const { return m_panel->findChildren<OverlayLayerBox*>().at(index); }
    // This is the border's popup in every test; the helpers built on it never touch the other two
    // boxes.
    TextureSwitchPopup* Popup() const { return Box(0)->findChild<TextureSwitchPopup*>(); }

    QListWidget* Icons() const
    {
        // The popup has a list of categories besides the icons, so the right one is told by its
        // view mode. The dereference relies on one list being in icon mode.
        const auto lists = Popup()->findChildren<QListWidget*>();
        return *std::ranges::find(lists, QListView::IconMode, &QListWidget::viewMode);
    }
    // The point is in the coordinates of the list's viewport, so events that use it go to the
    // viewport and not to the list.
    QPoint IconAt(int row) const { return Icons()->visualItemRect(Icons()->item(row)).center(); }

    void PressPicker() const { QTest::mouseClick(Box(0)->findChild<TextureSwitchControl*>(), Qt::LeftButton); }
    void Open() const
    {
        // Right after it closes, the popup ignores a press on its picker. A test that opens it
        // repeatedly would lose the press without this wait.
        ASSERT_TRUE(QTest::qWaitFor([this] { return Popup()->CanOpen(); }));
        PressPicker();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Popup()));
    }
    void Hover(int row) const
    {
        // A move with no button held counts as hovering. It is delivered synchronously, so its
        // effect can be checked on the next line.
        QMouseEvent move(QEvent::MouseMove, IconAt(row), Qt::NoButton, {}, {});
        QApplication::sendEvent(Icons()->viewport(), &move);
    }
    // Returns only after the dialogs of the import are done, so their answers have to be queued
    // before this call.
    void Import() const { QTest::mouseClick(Popup()->findChild<QPushButton*>("NoDefault"), Qt::LeftButton); }
    void OpenMenu(int row) const
    {
        // The click goes to the native window, where Qt turns a right press into a context menu
        // event as well; a click sent to the widget would bring mouse events only. Hence the
        // mapping from the viewport to the popup.
        QTest::mouseClick(Popup()->windowHandle(), Qt::RightButton, {},
                          Icons()->viewport()->mapTo(Popup(), IconAt(row)));
    }

    /// Queues what the user does in the next window of this class.
    template <typename Window>
    void Then(std::function<void(Window&)> action)
    {
        // A step does not act at once. It is shown the active window and returns an action bound
        // to it, or an empty function when the class does not match, in which case it stays queued
        // and is asked again on the next tick.
        m_steps.push_back([action](QWidget* active) -> std::function<void()> {
            auto* window = qobject_cast<Window*>(active);
            return window ? std::function<void()>([=] { action(*window); }) : nullptr;
        });
    }
    void ThenChooseFile(const QString& path)
    {
        Then<QFileDialog>([path](QFileDialog& chooser) {
            // The object name is that of the line edit in Qt's own file dialog; a native dialog
            // has no such child.
            chooser.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            // QFileDialog makes accept() protected while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog&>(chooser).accept();
        });
    }
    void ThenPickCommand(int index)
    {
        // Commands go by position: in an overlay's menu 0 edits and 1 deletes.
        Then<QMenu>([index](QMenu& menu) {
            menu.setActiveAction(menu.actions().at(index));
            QTest::keyClick(&menu, Qt::Key_Return);
        });
    }
    void ThenAnswer(const char* words, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        // The lambda keeps only the pointer to the words until the box appears, so callers pass
        // string literals.
        Then<QMessageBox>([=](QMessageBox& box) {
            EXPECT_TRUE(box.text().contains(words)) << qPrintable(box.text());
            box.button(button)->click();
        });
    }

    FakeWindowSession m_session;
    std::unique_ptr<TextureBrowser> m_panel;
    QString m_first, m_second, m_dust;

private:
    void TakeNextStep()
    {
        // A menu is a popup and no modal dialog, so popups are asked for first. With neither open
        // the step gets null, matches nothing and waits.
        QWidget* active = QApplication::activePopupWidget();
        const auto action =
            m_steps.empty() ? nullptr : m_steps.front()(active ? active : QApplication::activeModalWidget());
        if (action) {
            // The step leaves the queue before its action runs, so ticks inside a dialog which
            // that action opens already look for the next step.
            m_steps.pop_front();
            QTimer::singleShot(0, action); // A timer that is being handled does not fire in a nested dialog.
        }
    }

    // Only the front entry is ever asked, so the order of the Then calls must be the order in
    // which the windows appear.
    std::deque<std::function<std::function<void()>(QWidget*)>> m_steps;
    // Declared after the queue, so it is destroyed first and cannot tick on a queue that is gone.
    QTimer m_userTimer;
};

TEST_F(OverlaysPanel, APushedLayerIsRoundedAndCheckedAgainstTheLibrary)
{
    // With only a border set there is nothing to place, so the control starts disabled; below it
    // follows the textures layer.
    const QWidget* location = m_panel->findChild<VignetteCenterControl*>();
    EXPECT_FALSE(location->isEnabled());

    // 0.203 is rounded to 0.2, which gives back the original text exactly.
    m_panel->SetValueWithKey(Key::TexturesLayer, QString(m_dust).replace("0.2", "0.203"));
    EXPECT_EQ(Text(Key::TexturesLayer), m_dust);
    EXPECT_TRUE(location->isEnabled());

    // "ust" names no overlay in the library, so the pushed layer is switched off and its picker
    // with it.
    m_panel->SetValueWithKey(Key::TexturesLayer, QString(m_dust).replace("Dust", "ust"));
    EXPECT_FALSE(Layer(Key::TexturesLayer).enabled);
    EXPECT_FALSE(Box(2)->findChild<TextureSwitchControl*>()->isEnabled());
    EXPECT_FALSE(location->isEnabled());
}

TEST_F(OverlaysPanel, ButtonsFlipInvertAndStayInTheCategory)
{
    // The box's small buttons share one object name and differ by position: 0 picks at random, 1
    // flips horizontally and 3 inverts.
    const auto buttons = Box(0)->findChildren<QPushButton*>("textureFlipBtn");
    buttons.at(1)->click();
    buttons.at(3)->click();
    EXPECT_TRUE(Layer().flipHorizontal && Layer().invert && !Layer().flipVertical);
    EXPECT_EQ(m_session.undoSteps, 2);

    std::set<QString> files;
    std::set<std::pair<bool, bool>> flips;
    // The picks are random. If the four flip states come about equally often, the chance that 200
    // rounds miss one is about 4 x 0.75^200, which is negligible.
    for (int i = 0; i < 200; ++i) {
        const QString before = Layer().fileName;
        buttons.at(0)->click();
        EXPECT_NE(Layer().fileName, before);
        files.insert(Layer().fileName);
        flips.emplace(Layer().flipHorizontal, Layer().flipVertical);
    }
    // D is missing because it is "Smooth", while the user's own "Mine" counts as part of "Rough"
    // like the built-in ones.
    EXPECT_EQ(files, (std::set<QString>{"A.png", "B.png", "C.png", "Mine.png"}));
    EXPECT_EQ(flips.size(), 4U);
    EXPECT_EQ(UsageCounters().value("TextureBorderRandom"), 200);
}

TEST_F(OverlaysPanel, APreviewIsTakenBackHoweverThePopupGoesAway)
{
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(Popup(), Qt::Key_Escape); },
        [&] {
            // A negative position lies above and to the left of the popup, so this is a click
            // outside it.
            QTest::mouseClick(Popup(), Qt::LeftButton, {}, {-20, -20});
        },
        [&] { m_panel->resize(m_panel->size() + QSize(5, 5)); },
    };
    int closings = 0;
    for (const auto& close : ways) {
        Open();
        // Opening filters by the category of the current overlay, so D is hidden before anything
        // is clicked.
        EXPECT_TRUE(Icons()->isRowHidden(3));
        const int steps = m_session.undoSteps;
        // The second preview replaces the first. Neither may leave an undo step, since nothing is
        // chosen yet.
        Hover(2);
        Hover(1);
        EXPECT_EQ(Text(), m_second);
        EXPECT_EQ(m_session.undoSteps, steps);

        close();
        EXPECT_EQ(Text(), m_first);
        // One restore for each closing, 1, 2 and 3 over the rounds, although two overlays were
        // previewed each time.
        EXPECT_EQ(m_session.restores, ++closings);
        // The press that closes a popup may land on its own picker and must not open it again. The
        // next round's Open() waits until it may.
        PressPicker();
        EXPECT_FALSE(Popup()->isVisible());
    }
}

TEST_F(OverlaysPanel, OnlyAClickOnACategoryFiltersAndThePickerTellsItsKey)
{
    std::vector<std::pair<QString, FourCC>> told;
    TextureSwitchControl* picker = Box(0)->Picker();
    QObject::connect(picker, &TextureSwitchControl::saveCurrentState,
                     [&](FourCC key) { told.emplace_back("save", key); });
    QObject::connect(picker, &TextureSwitchControl::restoreConfig,
                     [&](FourCC key) { told.emplace_back("restore", key); });
    QObject::connect(picker, &TextureSwitchControl::TextureSelected,
                     [&](FourCC key, const QString&, bool) { told.emplace_back("select", key); });

    Open();
    const auto lists = Popup()->findChildren<QListWidget*>();
    // The categories are the list in list mode. Its row 0 shows all, 1 is "Rough" and 2 is
    // "Smooth".
    QListWidget* categories = *std::ranges::find(lists, QListView::ListMode, &QListWidget::viewMode);
    const auto hidden = [&] {
        std::vector<int> rows;
        for (int row = 0; row < Icons()->count(); ++row) {
            if (Icons()->isRowHidden(row))
                rows.push_back(row);
        }
        return rows;
    };
    ASSERT_EQ(categories->currentRow(), 1); // The selected overlay's, "Rough"
    EXPECT_EQ(hidden(), std::vector{3});
    // The key moves the current row to "Smooth", but the icons stay filtered by "Rough", so only D
    // is still hidden.
    QTest::keyClick(categories->viewport(), Qt::Key_Down);
    EXPECT_EQ(categories->currentRow(), 2);
    EXPECT_EQ(hidden(), std::vector{3});
    // "Smooth" hides the four "Rough" icons 0, 1, 2 and 4; row 0 hides none, which also makes D
    // available for the hover below.
    for (const auto& [row, expected] : {std::pair{2, std::vector{0, 1, 2, 4}}, {0, std::vector<int>{}}}) {
        QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                          categories->visualItemRect(categories->item(row)).center());
        EXPECT_EQ(hidden(), expected) << row;
    }
    Hover(3);
    QTest::keyClick(Popup(), Qt::Key_Escape);
    using Told = std::pair<QString, FourCC>;
    // The state is saved before the first preview so that the restore has something to go back to.
    // Opening and filtering tell nothing.
    EXPECT_EQ(told, (std::vector<Told>{
                        {"save", Key::BorderLayer}, {"select", Key::BorderLayer}, {"restore", Key::BorderLayer}}));
}

TEST_F(OverlaysPanel, IconsStayInTheirPlacesWhenDragged)
{
    Open();
    // Qt's own dragging would take the pointer until the drop: it has to be off before a drag is tried.
    ASSERT_FALSE(Icons()->dragEnabled());
    EXPECT_EQ(Icons()->dragDropMode(), QAbstractItemView::NoDragDrop);
    EXPECT_FALSE(Icons()->viewport()->acceptDrops());

    QList<QRect> places;
    for (int row = 0; row < Icons()->count(); ++row)
        places << Icons()->visualItemRect(Icons()->item(row));
    // The drop lies beyond the centre of icon 2, so an icon that could be moved would not end up
    // in its old place.
    Drag(Icons()->viewport(), IconAt(0), IconAt(2) + QPoint(5, 40));
    for (int row = 0; row < Icons()->count(); ++row)
        EXPECT_EQ(Icons()->visualItemRect(Icons()->item(row)), places.at(row)) << row;
}

TEST_F(OverlaysPanel, AClickChoosesForGood)
{
    Open();
    QTest::mouseClick(Icons()->viewport(), Qt::LeftButton, {}, IconAt(1));
    // The popup may still be on the screen after the click; a late hover must not replace the
    // choice.
    Hover(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Popup()->isVisible(); }));
    EXPECT_EQ(Text(), m_second);
    EXPECT_GT(m_session.undoSteps, 0);
    // A choice drops the saved state instead of restoring it, so exactly one of these two counters
    // moves.
    EXPECT_EQ(m_session.discards, 1);
    EXPECT_EQ(m_session.restores, 0);
}

TEST_F(OverlaysPanel, AnImportIsPreviewedAndThenChosen)
{
    // The name has two dots, which shows below that only the last suffix is cut: "a.b.png" becomes
    // "a.b".
    const QString source = WritePicture(HomePath("a.b.png"));
    const QString help = WriteFile(HomePath("share/Orvella/Velumine 7/Help/overlays.html"), "<html></html>");
    const OpenedPages desktop;
    Open();
    // The steps nest: the unreadable file brings a message, the edit dialog still opens, and its
    // browse button opens the second chooser while the step that clicked it is still running.
    ThenChooseFile(WriteFile(HomePath("broken.png"), "no picture"));
    ThenAnswer("Cannot load");
    Then<TextureEditDlg>([](TextureEditDlg& dialog) { dialog.findChild<QPushButton*>("textureBrowse")->click(); });
    ThenChooseFile(source);
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QWidget*>("overlayWarning")->isVisible());
        // While the dialog is open the layer names the source file itself, as nothing has been
        // imported yet.
        EXPECT_EQ(Layer().fileName, source);
        EXPECT_EQ(Layer().blendMode, BlendMode::Multiply);
        ClickButton(*dialog.findChild<QWidget*>("overlayWarning"), "Learn More");
        EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(help)});
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QStringList undoSteps; // The layer each step keeps, for undo and redo to go back to.
    QObject::connect(m_panel.get(), &TextureBrowser::AddUndoStep, [&] { undoSteps.append(Text()); });
    Import();

    EXPECT_TRUE(Popup()->isVisible());
    // The import has already been chosen, so closing the popup must not take it back; the restore
    // counter below stays at zero.
    QTest::keyClick(Popup(), Qt::Key_Escape);
    const TextureDef* entry = Popup()->Library().FindByFileName(Layer().fileName);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Category() + '/' + entry->Name(), "My Borders/a.b");
    // The reload announces the library's first overlay as a choice; the new one follows it without a step of its own.
    undoSteps.removeDuplicates();
    EXPECT_EQ(undoSteps, QStringList{m_first});
    EXPECT_EQ(m_session.restores, 0);
    EXPECT_EQ(UsageCounters().value("TextureImported-Border"), 1);
}

TEST_F(OverlaysPanel, AGreyPictureIsImportedAsARenderShowsIt)
{
    // A binary greymap of 60 by 40 pixels: the header, then 2400 bytes of the same grey.
    QByteArray pgm = "P5 60 40 255\n";
    pgm.append(60 * 40, char(140));
    WriteFile(HomePath("grey.pgm"), pgm);
    const QString source = HomePath("grey.jpg");
    // Needs the cjpeg program on the search path. If it cannot be started, execute() returns a
    // negative code and the test ends here.
    ASSERT_EQ(QProcess::execute("cjpeg", {"-grayscale", "-outfile", source, HomePath("grey.pgm")}), 0);

    Open();
    ThenChooseFile(source);
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "grey.jpg");
        EXPECT_EQ(Layer().fileName, source);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    Import();
    QTest::keyClick(Popup(), Qt::Key_Escape);
    const TextureDef* entry = Popup()->Library().FindByFileName(Layer().fileName);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Name(), "grey");
}

TEST_F(OverlaysPanel, ASourceWhoseNameHoldsTheFieldSeparatorIsPreviewedAllTheSame)
{
    // The name contains the sequence that separates the fields of a layer's text. Taken as a
    // separator, it would upset the parsed layer, so its other fields are checked along with the
    // file.
    const QString source = WritePicture(HomePath("Grunge*^*01.png"), Qt::blue);
    Open();
    ThenChooseFile(source);
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        const SingleLayer previewed = Layer();
        EXPECT_TRUE(previewed.enabled);
        EXPECT_EQ(previewed.blendMode, BlendMode::Multiply);
        EXPECT_EQ(previewed.zoom, 1);
        // The pictures are compared and not the paths, so the preview may refer to the source
        // under another name.
        EXPECT_EQ(QImage(previewed.fileName), QImage(source)) << previewed.fileName.toStdString();
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    Import();
    QTest::keyClick(Popup(), Qt::Key_Escape);
    EXPECT_TRUE(Popup()->Library().FindByFileName(Layer().fileName));
}

TEST_F(OverlaysPanel, AFailedImportSaysSoAndPutsTheLayerBack)
{
    const QStringList files = UserFiles();
    Open();
    // An alpha of 9 makes the picture translucent, so the dialog offers "Opacity" and not the
    // first blend mode.
    ThenChooseFile(WritePicture(HomePath("new.png"), QColor(0, 0, 0, 9)));
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("overlayBlendMode")->currentText(), "Opacity");
        // In force only while accept() runs: the source picture is already written, and the
        // import's own writing is what fails.
        const FullDisk disk;
        dialog.accept();
    });
    ThenAnswer("new could not be imported");
    Import();
    EXPECT_EQ(Text(), m_first);
    // A failed import leaves no partly written file behind in the user's folder.
    EXPECT_EQ(UserFiles(), files);
    EXPECT_FALSE(UsageCounters().contains("TextureImported-Border"));
}

TEST_F(OverlaysPanel, OnlyTheUsersOverlaysAreEditedAndDeleted)
{
    Open();
    OpenMenu(0); // A menu would never be answered.

    ThenPickCommand(0);
    Then<TextureEditDlg>([](TextureEditDlg& dialog) {
        dialog.findChild<QLineEdit*>("overlayName")->setText("AA");
        dialog.accept();
    });
    // "Mine" is renamed to "AA" but keeps its file. The icons are sorted by name, so it moves from
    // row 4 to row 1, where it is found selected.
    OpenMenu(4);
    EXPECT_EQ(Layer().fileName, "Mine.png");
    ASSERT_EQ(Icons()->selectedItems(), QList{Icons()->item(1)});
    EXPECT_EQ(Icons()->item(1)->text(), "AA");

    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        // Two files at the start of both rounds: the Cancel of the first has deleted nothing.
        EXPECT_EQ(UserFiles().size(), 2);
        ThenPickCommand(1);
        ThenAnswer("delete AA?", answer);
        OpenMenu(1);
    }
    EXPECT_EQ(UserFiles(), QStringList());
    EXPECT_EQ(Icons()->count(), 4);
    // The deleted overlay was the current one, so the layer goes back to the first border.
    EXPECT_EQ(Text(), m_first);
    EXPECT_EQ(UsageCounters().value("TextureDeleted-Border"), 1);
}

TEST_F(OverlaysPanel, AnEditPreviewsTheOverlayAsTheDialogOpens)
{
    const TextureDef* mine = Popup()->Library().FindByFileName("Mine.png");
    ASSERT_TRUE(mine);
    // Shown directly and without blocking, so no queued step is needed to get at it.
    TextureEditDlg dialog(m_panel.get(), Key::BorderLayer, {"Rough"}, *mine);
    QStringList previews;
    QObject::connect(&dialog, &TextureEditDlg::texturePreview, [&](const QString& text) { previews << text; });
    dialog.show();
    ASSERT_EQ(previews.size(), 1);
    // Its picture has no alpha, so the first blend mode of the list stands in for its own.
    const SingleLayer previewed = TextureLayer::Parse(previews.front());
    EXPECT_EQ(previewed.fileName, "Mine.png");
    EXPECT_EQ(previewed.blendMode, BlendMode::Multiply);
    dialog.close();
}

TEST_F(OverlaysPanel, ThePickerIsAControlOfItsKindAndSharesTheCategoriesOfAll)
{
    // The light effect's library is empty here: its picker keeps the blank picture it starts with.
    TextureSwitchControl* light = Box(1)->Picker();
    const QLabel* thumbnail = light->findChild<QLabel*>("textureSwitchIcon");
    const QPixmap blank = thumbnail->pixmap(Qt::ReturnByValue);
    EXPECT_EQ(blank.size(), QSize(100, 100));
    EXPECT_EQ(blank.toImage().pixelColor(50, 50).alpha(), 0);
    EXPECT_EQ(light->findChild<QLabel*>("textureSwitchName")->width(), 100);
    EXPECT_EQ(static_cast<ParameterControl*>(Box(0)->Picker())->GetKeys(), QVector<FourCC>{Key::BorderLayer});

    Open();
    EXPECT_EQ(Icons()->resizeMode(), QListView::Fixed);
    EXPECT_EQ(Icons()->movement(), QListView::Snap);
    // Names shorter than a picture: cells of 120, and room for the tallest name under the picture.
    const QFontMetrics metrics(UIFont(FontRole::Normal));
    int tallest = 0;
    for (const char* name : {"A", "B", "C", "D", "Mine"})
        tallest = std::max(tallest, metrics.boundingRect(name).height());
    EXPECT_EQ(Icons()->gridSize(), QSize(120, tallest + 120));
    QTest::keyClick(Popup(), Qt::Key_Escape);

    // Only borders have categories here, and all three pickers must know the same map, not just
    // the one of the border.
    const QMap<FourCC, QStringList> categories{{Key::BorderLayer, {"Rough", "Smooth"}}};
    for (int box = 0; box < 3; ++box)
        EXPECT_EQ(Box(box)->Picker()->CategoryMap(), categories) << box;

    // Similar overlays are of the category of the one selected icon.
    Icons()->clearSelection();
    // With no icon selected there is no category to go by.
    EXPECT_EQ(Box(0)->Picker()->PickSimilarTexture(), nullptr);
    // Row 2 is C, so the similar overlay has to be another one of "Rough".
    Icons()->item(2)->setSelected(true);
    const TextureDef* similar = Box(0)->Picker()->PickSimilarTexture();
    ASSERT_TRUE(similar);
    EXPECT_EQ(similar->Category(), "Rough");
    EXPECT_NE(similar->Name(), "C");
}

TEST_F(OverlaysPanel, TheOpacitySlidersStartFullAndResetToTheRegisteredOpacity)
{
    const auto sliders = Box(2)->findChildren<SliderControl*>();
    ASSERT_EQ(sliders.size(), 2);
    SliderControl* zoom = sliders.at(0);
    SliderControl* opacity = sliders.at(1);
    EXPECT_EQ(opacity->Value(), 100);
    emit Box(2)->clicked(true); // As the user switches the group on.
    // The slider's 100 is a percentage, and the layer stores it as the fraction 1.
    EXPECT_EQ(Layer(Key::TexturesLayer).opacity, 1.F);
    opacity->setToDefault();
    EXPECT_FLOAT_EQ(Layer(Key::TexturesLayer).opacity, 0.2F);

    // Each slot takes the type of its slider's values only.
    emit opacity->ValueChanged({}, 50.0);
    emit zoom->ValueChanged({}, 2);
    emit zoom->ValueChanged({}, QString("1.7"));
    EXPECT_FLOAT_EQ(Layer(Key::TexturesLayer).opacity, 0.2F);
    EXPECT_EQ(Layer(Key::TexturesLayer).zoom, 1.F);
    // Opacity is divided by 100, 50 giving 0.5, while zoom is taken as it is.
    emit opacity->ValueChanged({}, 50);
    emit zoom->ValueChanged({}, 1.7);
    EXPECT_FLOAT_EQ(Layer(Key::TexturesLayer).opacity, 0.5F);
    EXPECT_FLOAT_EQ(Layer(Key::TexturesLayer).zoom, 1.7F);
}

TEST_F(OverlaysPanel, TheLightEffectHoldsAPlaceWhereTheOthersInvert)
{
    for (int box = 0; box < 3; ++box) {
        // The button only keeps the row's shape: it is transparent, and a click changes no value
        // and adds no undo step.
        auto* placeholder = Box(box)->findChild<QPushButton*>("dummyBtn");
        EXPECT_EQ(placeholder != nullptr, box == 1) << box;
        if (placeholder) {
            EXPECT_TRUE(placeholder->styleSheet().contains("transparent"));
            const auto before = m_session.parameters.Values();
            placeholder->click();
            EXPECT_EQ(m_session.parameters.Values(), before);
            EXPECT_EQ(m_session.undoSteps, 0);
        }
    }
}

TEST_F(OverlaysPanel, TheProtectSliderReportsUnderTheKeyOfTheProtection)
{
    // Direct children only, as the overlay boxes have sliders of their own further down.
    const auto sliders = m_panel->findChildren<SliderControl*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(sliders.size(), 1);
    // The slider carries an empty key, so the panel itself has to report its value under the
    // protection's key, which the checks below show.
    EXPECT_EQ(sliders.front()->GetKeys(), QVector<FourCC>{FourCC()});
    m_panel->SetValueWithKey(Key::ProtectCenter, 40);
    EXPECT_EQ(sliders.front()->Value(), 40);
    EXPECT_EQ(GetParamInt(m_session.parameters, Key::ProtectCenter), 40);
    EXPECT_TRUE(m_session.parameters.Contains(Key::ProtectCenter));

    // A double click resets it to the registered default of the protection.
    Box(1)->setChecked(true);
    auto* slider = sliders.front()->findChild<QSlider*>();
    ASSERT_TRUE(slider->isEnabled());
    DoubleClick(slider, {slider->width() * 3 / 4, slider->height() / 2});
    EXPECT_EQ(GetParamInt(m_session.parameters, Key::ProtectCenter), 25);
    EXPECT_EQ(sliders.front()->Value(), 25);
}

TEST(PopupPlacement, UnderOverBesideOrInTheCorner)
{
    const QRect screen(0, 0, 1000, 800);
    // QRect counts its last pixel, so a side of 101 puts the right and bottom edges exactly 100
    // past the corner.
    const QSize button(101, 101), popup(300, 400);
    // Under the button: the bottom edge is 50 + 100 = 150, and 150 + 400 still fits into 800.
    EXPECT_EQ(PlacePopup(popup, {{50, 50}, button}, screen), QPoint(50, 150));
    // Under would end at 750 + 400 = 1150, so it goes over, at 650 - 400 = 250. It would also pass
    // the right edge, so the right sides meet: 950 - 300 = 650.
    EXPECT_EQ(PlacePopup(popup, {{850, 650}, button}, screen), QPoint(650, 250));
    // Under ends at 850 and over starts at -50, so it goes beside the button, at 850 - 300 = 550
    // and level with its top.
    EXPECT_EQ(PlacePopup(popup, {{850, 350}, button}, screen), QPoint(550, 350));
    // Beside would end at 350 + 700 = 1050, so only the screen's corner is left: 999 - 300 = 699
    // and 799 - 700 = 99.
    EXPECT_EQ(PlacePopup({300, 700}, {{850, 350}, button}, screen), QPoint(699, 99));
}

} // namespace
