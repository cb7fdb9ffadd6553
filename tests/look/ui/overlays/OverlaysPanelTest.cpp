#include "FrameworkLib/product/UsageCounters.h"
#include "look/ui/overlays/OverlayLayerBox.h"
#include "look/ui/overlays/PopupPlacement.h"
#include "look/ui/overlays/TextureBrowser.h"
#include "look/ui/overlays/TextureEditDlg.h"
#include "look/ui/overlays/TextureSwitchControl.h"
#include "look/ui/overlays/TextureSwitchPopup.h"
#include "support/FakeWindowSession.h"
#include "support/FullDisk.h"
#include "support/Gestures.h"
#include "support/OverlayTest.h"
#include "support/Printers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <deque>
#include <set>

namespace {

/// The panel with its border switched on, in a window that echoes every value.
class OverlaysPanel : public OverlayTest {
protected:
    void SetUp() override
    {
        const QString builtIn = GetApplicationTextureFolder();
        m_first = AddOverlay(builtIn, Key::BorderLayer, "A", "Rough");
        m_second = AddOverlay(builtIn, Key::BorderLayer, "B", "Rough");
        AddOverlay(builtIn, Key::BorderLayer, "C", "Rough");
        AddOverlay(builtIn, Key::BorderLayer, "D", "Smooth");
        AddOverlay(GetUserTextureFolder(), Key::BorderLayer, "Mine", "Rough");
        m_dust = AddOverlay(builtIn, Key::TexturesLayer, "Dust");

        m_panel = std::make_unique<TextureBrowser>([](QPoint) { return QPointF(); });
        QObject::connect(m_panel.get(), &TextureBrowser::ValueChanged, [this](FourCC key, const QVariant& value) {
            m_session.SetCurrentValue(key, value);
            m_panel->SetValueWithKey(key, value);
        });
        QObject::connect(m_panel.get(), &TextureBrowser::AddUndoStep, [this] { m_session.AddStepToUndoStack(); });
        m_panel->SetValueWithKey(Key::BorderLayer, m_first);
        m_session.undoSteps = 0;
        ASSERT_TRUE(ShowActive(*m_panel));

        QObject::connect(&m_userTimer, &QTimer::timeout, [this] { TakeNextStep(); });
        m_userTimer.start(20);
    }

    void TearDown() override { EXPECT_TRUE(m_steps.empty()); }

    QString Text(FourCC kind = Key::BorderLayer) const { return GetParamText(m_session.parameters, kind); }
    SingleLayer Layer(FourCC kind = Key::BorderLayer) const { return TextureLayer::Parse(Text(kind)); }
    OverlayLayerBox* Box(int index) const { return m_panel->findChildren<OverlayLayerBox*>().at(index); }
    TextureSwitchPopup* Popup() const { return Box(0)->findChild<TextureSwitchPopup*>(); }

    QListWidget* Icons() const
    {
        const auto lists = Popup()->findChildren<QListWidget*>();
        return *std::ranges::find(lists, QListView::IconMode, &QListWidget::viewMode);
    }
    QPoint IconAt(int row) const { return Icons()->visualItemRect(Icons()->item(row)).center(); }

    void PressPicker() const { QTest::mouseClick(Box(0)->findChild<TextureSwitchControl*>(), Qt::LeftButton); }
    void Open() const
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return Popup()->CanOpen(); }));
        PressPicker();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Popup()));
    }
    void Hover(int row) const
    {
        QMouseEvent move(QEvent::MouseMove, IconAt(row), Qt::NoButton, {}, {});
        QApplication::sendEvent(Icons()->viewport(), &move);
    }
    void Import() const { QTest::mouseClick(Popup()->findChild<QPushButton*>("NoDefault"), Qt::LeftButton); }
    void OpenMenu(int row) const
    {
        QTest::mouseClick(Popup()->windowHandle(), Qt::RightButton, {},
                          Icons()->viewport()->mapTo(Popup(), IconAt(row)));
    }

    /// Queues what the user does in the next window of this class.
    template <typename Window>
    void Then(std::function<void(Window&)> action)
    {
        m_steps.push_back([action](QWidget* active) -> std::function<void()> {
            auto* window = qobject_cast<Window*>(active);
            return window ? std::function<void()>([=] { action(*window); }) : nullptr;
        });
    }
    void ThenChooseFile(const QString& path)
    {
        Then<QFileDialog>([path](QFileDialog& chooser) {
            chooser.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(chooser).accept();
        });
    }
    void ThenPickCommand(int index)
    {
        Then<QMenu>([index](QMenu& menu) {
            menu.setActiveAction(menu.actions().at(index));
            QTest::keyClick(&menu, Qt::Key_Return);
        });
    }
    void ThenAnswer(const char* words, QMessageBox::StandardButton button = QMessageBox::Ok)
    {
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
        QWidget* active = QApplication::activePopupWidget();
        const auto action =
            m_steps.empty() ? nullptr : m_steps.front()(active ? active : QApplication::activeModalWidget());
        if (action) {
            m_steps.pop_front();
            QTimer::singleShot(0, action); // A timer that is being handled does not fire in a nested dialog.
        }
    }

    std::deque<std::function<std::function<void()>(QWidget*)>> m_steps;
    QTimer m_userTimer;
};

TEST_F(OverlaysPanel, APushedLayerIsRoundedAndCheckedAgainstTheLibrary)
{
    const QWidget* location = m_panel->findChild<VignetteCenterControl*>();
    EXPECT_FALSE(location->isEnabled());

    m_panel->SetValueWithKey(Key::TexturesLayer, QString(m_dust).replace("0.2", "0.203"));
    EXPECT_EQ(Text(Key::TexturesLayer), m_dust);
    EXPECT_TRUE(location->isEnabled());

    m_panel->SetValueWithKey(Key::TexturesLayer, QString(m_dust).replace("Dust", "ust"));
    EXPECT_FALSE(Layer(Key::TexturesLayer).enabled);
    EXPECT_FALSE(Box(2)->findChild<TextureSwitchControl*>()->isEnabled());
    EXPECT_FALSE(location->isEnabled());
}

TEST_F(OverlaysPanel, ButtonsFlipInvertAndStayInTheCategory)
{
    const auto buttons = Box(0)->findChildren<QPushButton*>("textureFlipBtn");
    buttons.at(1)->click();
    buttons.at(3)->click();
    EXPECT_TRUE(Layer().flipHorizontal && Layer().invert && !Layer().flipVertical);
    EXPECT_EQ(m_session.undoSteps, 2);

    std::set<QString> files;
    std::set<std::pair<bool, bool>> flips;
    for (int i = 0; i < 200; ++i) {
        const QString before = Layer().fileName;
        buttons.at(0)->click();
        EXPECT_NE(Layer().fileName, before);
        files.insert(Layer().fileName);
        flips.emplace(Layer().flipHorizontal, Layer().flipVertical);
    }
    EXPECT_EQ(files, (std::set<QString>{"A.png", "B.png", "C.png", "Mine.png"}));
    EXPECT_EQ(flips.size(), 4U);
    EXPECT_EQ(UsageCounters().value("TextureBorderRandom"), 200);
}

TEST_F(OverlaysPanel, APreviewIsTakenBackHoweverThePopupGoesAway)
{
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(Popup(), Qt::Key_Escape); },
        [&] {
            QTest::mouseClick(Popup(), Qt::LeftButton, {}, {-20, -20});
        },
        [&] { m_panel->resize(m_panel->size() + QSize(5, 5)); },
    };
    int closings = 0;
    for (const auto& close : ways) {
        Open();
        EXPECT_TRUE(Icons()->isRowHidden(3));
        const int steps = m_session.undoSteps;
        Hover(2);
        Hover(1);
        EXPECT_EQ(Text(), m_second);
        EXPECT_EQ(m_session.undoSteps, steps);

        close();
        EXPECT_EQ(Text(), m_first);
        EXPECT_EQ(m_session.restores, ++closings);
        PressPicker();
        EXPECT_FALSE(Popup()->isVisible());
    }
}

TEST_F(OverlaysPanel, AClickChoosesForGood)
{
    Open();
    QTest::mouseClick(Icons()->viewport(), Qt::LeftButton, {}, IconAt(1));
    Hover(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Popup()->isVisible(); }));
    EXPECT_EQ(Text(), m_second);
    EXPECT_GT(m_session.undoSteps, 0);
    EXPECT_EQ(m_session.discards, 1);
    EXPECT_EQ(m_session.restores, 0);
}

TEST_F(OverlaysPanel, AnImportIsPreviewedAndThenChosen)
{
    const QString source = WritePicture(HomePath("a.b.png"));
    Open();
    ThenChooseFile(WriteFile(HomePath("broken.png"), "no picture"));
    ThenAnswer("Cannot load");
    Then<TextureEditDlg>([](TextureEditDlg& dialog) { dialog.findChild<QPushButton*>("textureBrowse")->click(); });
    ThenChooseFile(source);
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        EXPECT_TRUE(dialog.findChild<QWidget*>("overlayWarning")->isVisible());
        EXPECT_EQ(Layer().fileName, source);
        EXPECT_EQ(Layer().blendMode, BlendMode::Multiply);
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QStringList undoSteps; // The layer each step keeps, for undo and redo to go back to.
    QObject::connect(m_panel.get(), &TextureBrowser::AddUndoStep, [&] { undoSteps.append(Text()); });
    Import();

    EXPECT_TRUE(Popup()->isVisible());
    QTest::keyClick(Popup(), Qt::Key_Escape);
    const TextureDef* entry = Popup()->Library().FindByFileName(Layer().fileName);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Category() + '/' + entry->Name(), "My Borders/a.b");
    undoSteps.removeDuplicates();
    EXPECT_EQ(undoSteps, QStringList{Text()});
    EXPECT_EQ(m_session.restores, 0);
    EXPECT_EQ(UsageCounters().value("TextureImported-Border"), 1);
}

TEST_F(OverlaysPanel, ASourceWhoseNameHoldsTheFieldSeparatorIsPreviewedAllTheSame)
{
    const QString source = WritePicture(HomePath("Grunge*^*01.png"), Qt::blue);
    Open();
    ThenChooseFile(source);
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        const SingleLayer previewed = Layer();
        EXPECT_TRUE(previewed.enabled);
        EXPECT_EQ(previewed.blendMode, BlendMode::Multiply);
        EXPECT_EQ(previewed.zoom, 1);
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
    ThenChooseFile(WritePicture(HomePath("new.png"), QColor(0, 0, 0, 9)));
    Then<TextureEditDlg>([&](TextureEditDlg& dialog) {
        EXPECT_EQ(dialog.findChild<QComboBox*>("overlayBlendMode")->currentText(), "Opacity");
        const FullDisk disk;
        dialog.accept();
    });
    ThenAnswer("new could not be imported");
    Import();
    EXPECT_EQ(Text(), m_first);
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
    OpenMenu(4);
    EXPECT_EQ(Layer().fileName, "Mine.png");
    ASSERT_EQ(Icons()->selectedItems(), QList{Icons()->item(1)});
    EXPECT_EQ(Icons()->item(1)->text(), "AA");

    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        EXPECT_EQ(UserFiles().size(), 2);
        ThenPickCommand(1);
        ThenAnswer("delete AA?", answer);
        OpenMenu(1);
    }
    EXPECT_EQ(UserFiles(), QStringList());
    EXPECT_EQ(Icons()->count(), 4);
    EXPECT_EQ(Text(), m_first);
    EXPECT_EQ(UsageCounters().value("TextureDeleted-Border"), 1);
}

TEST(PopupPlacement, UnderOverBesideOrInTheCorner)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize button(101, 101), popup(300, 400);
    EXPECT_EQ(PlacePopup(popup, {{50, 50}, button}, screen), QPoint(50, 150));
    EXPECT_EQ(PlacePopup(popup, {{850, 650}, button}, screen), QPoint(650, 250));
    EXPECT_EQ(PlacePopup(popup, {{850, 350}, button}, screen), QPoint(550, 350));
    EXPECT_EQ(PlacePopup({300, 700}, {{850, 350}, button}, screen), QPoint(699, 99));
}

} // namespace
