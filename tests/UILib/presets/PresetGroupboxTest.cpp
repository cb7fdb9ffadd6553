/*
 * Tests the preset box of a panel, the dialog for saving a preset and the confirmation questions.
 * The box and a small contrast control report their values to a window with two images, which
 * applies them, so a test can follow a choice from the menu to the parameters and back to the
 * control. Highlighting a menu entry already changes the values; choosing it keeps them and adds
 * an undo step, while leaving the menu takes them back. Modal dialogs are answered by a handler
 * that has to be set before the call that opens them.
 */
#include "UILib/presets/panelbox/PresetGroupbox.h"

#include "TwoImageWindow.h"
#include "UILib/presets/EditSettingsDlg.h"
#include "UILib/presets/PresetDialogs.h"
#include "UILib/presets/panelbox/PresetComboBox.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/Theme.h"
#include "support/Gestures.h"
#include "support/PresetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

namespace {

// Showing a value only records it, whereas Edit also reports it, as a user's change would be. A
// test can thus tell what the control was told to show from what it sent out.
struct ContrastControl : SingleKeyControl {
    ContrastControl() : SingleKeyControl(Key::Contrast) {}
    void ShowValue(const QVariant& value) override { shown = value.toInt(); }
    void Edit(int value) { Report(shown = value); }

    int shown = 0;
};

class PresetGroupboxTest : public PresetTest {
protected:
    void SetUp() override
    {
        // The asterisk of this name is written as "-8-" in the parameter value, so the combo box
        // shows "*Neutral" while the value reads "Factory: -8-Neutral".
        WritePreset(Factory("Tone"), "", "*Neutral", 0, FilterMode::ColorFilm, "Tone");
        WritePreset(Factory("Tone"), "", "A & B", 10, FilterMode::ColorFilm, "Tone");
        // The only one in a category and with another filter mode. The category puts it into a
        // sub-menu, and the mode serves to show that a value foreign to the panel is not applied.
        WritePreset(Factory("Tone"), "Film", "Hard", 20, FilterMode::BlackAndWhite, "Tone");
        m_box = std::make_unique<PresetGroupbox>(m_window.link, Key::TonePreset, "Tone", "Tone", "");
        m_box->AddControl(m_control);
        // Values from the control and from the box take the same way into the window, so an edit
        // and a chosen preset end up in the same parameters.
        for (ParameterControl* control : std::initializer_list<ParameterControl*>{m_control, m_box.get()}) {
            QObject::connect(control, &ParameterControl::ValueChanged,
                             [this](FourCC key, const QVariant& value) { m_window.Edit(key, value); });
        }
        QObject::connect(m_box.get(), &ParameterControl::AddUndoStep, [this] { ++m_window.undoSteps; });
        m_box->SetValueWithKey(Key::TonePreset, "Factory: -8-Neutral");
        ASSERT_TRUE(ShowActive(*m_box));
    }

    PresetComboBox* Combo() const { return m_box->findChild<PresetComboBox*>(); }
    QAction* ManageAction(int index) const { return m_box->findChild<QToolButton*>()->menu()->actions()[index]; }
    QString Reported() const { return GetParamText(m_window.parameters, Key::TonePreset); }

    // Gives null when no menu is open, because the cast accepts only a QMenu.
    QMenu* OpenMenu() const
    {
        Combo()->showPopup();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Declared before the box, which is built on its link, and therefore destroyed after it.
    TwoImageWindow m_window;
    ContrastControl* m_control = new ContrastControl;
    std::unique_ptr<PresetGroupbox> m_box;
};

} // namespace

TEST_F(PresetGroupboxTest, LeavingTheMenuWithoutAChoiceChangesNoImage)
{
    // A value of its own for the second image; a preview that was written to both and wrongly
    // restored would lose this 55.
    m_window.otherImage.SetValue(Key::Contrast, 55);
    // Made wide on purpose, so that a menu stretched to the width of the box would fail the
    // comparison below.
    m_box->resize(500, m_box->height());
    QMenu* menu = OpenMenu();
    // The menu opens below the box, as wide as its short entries need.
    EXPECT_EQ(menu->geometry().topLeft(), Combo()->mapToGlobal(Combo()->rect().bottomLeft()));
    EXPECT_LT(menu->width(), Combo()->width() / 2);
    // Highlighting alone, without a click, applies the 10 of "A & B" as a preview.
    menu->setActiveAction(menu->actions()[1]);
    EXPECT_EQ(m_window.Contrast(), 10);
    EXPECT_EQ(m_control->shown, 10);

    QTest::keyClick(menu, Qt::Key_Escape);
    // Escape must remove the previewed parameters altogether rather than write the old numbers, so
    // that the image does not count as modified.
    EXPECT_TRUE(m_window.parameters.IsEmpty());
    EXPECT_EQ(GetParamInt(m_window.otherImage, Key::Contrast), 55);
    EXPECT_EQ(m_control->shown, 0);
    EXPECT_EQ(Combo()->currentText(), "*Neutral");
    EXPECT_FALSE(m_window.modified);
    EXPECT_EQ(m_window.undoSteps, 0);
}

TEST_F(PresetGroupboxTest, AChoiceAppliesOnlyThePanelsValues)
{
    QMenu* menu = OpenMenu();
    QAction* entry = menu->actions()[1];
    menu->setActiveAction(entry);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(Reported(), "Factory: A & B");
    EXPECT_EQ(m_window.Contrast(), 10);
    EXPECT_TRUE(entry->isChecked());

    // Two keys lead from "A & B" to "Hard" but add only one undo step together; the other of the 2
    // counted below belongs to the menu choice.
    QTest::keyClick(Combo(), Qt::Key_Down);
    QTest::keyClick(Combo(), Qt::Key_Down);
    EXPECT_EQ(Reported(), "Factory: Film__Hard");
    EXPECT_EQ(m_control->shown, 20);
    // "Hard" was saved as black and white, yet only the panel's own contrast reaches the image.
    EXPECT_FALSE(m_window.parameters.Contains(Key::FilterMode));
    EXPECT_EQ(m_window.undoSteps, 2);

    // While an undo is running, a changed control does not turn the preset into a custom one, so
    // the name stays "Hard" without a mark.
    m_window.undoing = true;
    m_control->Edit(3);
    EXPECT_EQ(Combo()->currentText(), "Hard");
    m_window.undoing = false;
    m_box->setToDefault();
    EXPECT_EQ(Reported(), "Factory: -8-Neutral");
    EXPECT_EQ(m_window.Contrast(), 0);
}

TEST_F(PresetGroupboxTest, AClickOnTheBoxRightAfterTheMenuClosesKeepsItClosedAndTheChoiceInForce)
{
    // The signal is counted because the second call must announce a collapse although no menu
    // opens; the count of 2 is that announcement.
    QSignalSpy collapsed(Combo(), &PresetComboBox::menuCollapsed);
    QMenu* menu = OpenMenu();
    menu->setActiveAction(menu->actions()[1]);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_EQ(collapsed.size(), 1);

    Combo()->showPopup(); // Within the 50 ms after the menu closed.
    EXPECT_EQ(collapsed.size(), 2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // This second collapse must not be taken for leaving the menu without a choice, which would
    // roll the contrast back from 10 to 0.
    EXPECT_EQ(m_window.Contrast(), 10);
    EXPECT_EQ(m_control->shown, 10);
    EXPECT_EQ(Reported(), "Factory: A & B");
    EXPECT_EQ(m_window.undoSteps, 1);
}

TEST_F(PresetGroupboxTest, AnEntryWithoutADescriptionAndACategoryShowTheirNamesAsTheirTooltips)
{
    QMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->actions()[2]->menu());
    for (const auto& [index, name] : {std::pair(0, "*Neutral"), {1, "A & B"}, {2, "Film"}}) {
        const QPoint at = menu->actionGeometry(menu->actions()[index]).center();
        // Sent straight to the menu at the middle of the entry, so the test need not wait for the
        // pointer to rest. The name has to appear with its "&" intact.
        QHelpEvent request(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &request);
        EXPECT_EQ(QToolTip::text(), name);
    }
    menu->close();
}

TEST_F(PresetGroupboxTest, ALinkedWidgetIsHiddenAtOnceAndThenShownWithTheBox)
{
    QWidget line;
    line.show();
    // The box is visible at this point, and still the line is hidden; it follows the box only from
    // the next hide and show onwards.
    m_box->SetLinkedWidget(&line);
    EXPECT_FALSE(line.isVisible());
    m_box->hide();
    m_box->show();
    EXPECT_TRUE(line.isVisible());
    m_box->hide();
    EXPECT_FALSE(line.isVisible());
}

TEST_F(PresetGroupboxTest, SavesEditsAndDeletesAUserPreset)
{
    m_control->Edit(42);
    // Editing a factory preset gives the prefix "Custom_Factory", editing a user preset plain
    // "Custom", as seen further down.
    EXPECT_EQ(Reported(), "Custom_Factory: -8-Neutral");
    // Has to be set before the action is triggered, since triggering does not return until the
    // dialog has closed.
    InNextDialog([](QWidget& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>("nameEdit"), "Soft");
        dialog.findChild<QLineEdit*>("newCategoryEdit")->setText("Skin");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    ManageAction(0)->trigger();
    // Category and name are joined by two underscores, both in the file name and in the reported
    // value.
    EXPECT_EQ(ContrastIn(User("Tone/Skin__Soft.f1s")), 42);
    EXPECT_EQ(Reported(), "User: Skin__Soft");

    m_control->Edit(43);
    EXPECT_EQ(Combo()->currentText(), "Soft*");
    EXPECT_EQ(Reported(), "Custom: Skin__Soft");
    EXPECT_FALSE(ManageAction(1)->isEnabled() || ManageAction(2)->isEnabled());

    // An edited preset cannot be deleted, as both actions are disabled then. Selecting the saved
    // one again makes the deletion possible.
    m_box->SetValueWithKey(Key::TonePreset, "User: Skin__Soft");
    InNextDialog([](QWidget& question) { QTest::keyClick(&question, Qt::Key_Return); });
    ManageAction(1)->trigger();
    EXPECT_FALSE(QFile::exists(User("Tone/Skin__Soft.f1s")));
    EXPECT_EQ(Combo()->currentText(), "Custom");
    // The three factory presets remain, so the deleted one has also gone from the menu.
    EXPECT_EQ(FlatMenuEntries(*OpenMenu()).size(), 3);
}

TEST_F(PresetGroupboxTest, TheManageButtonIsItsPictureAloneAtTheTopLeft)
{
    // Under the application's style sheet too, which has rules for every tool button.
    for (const bool themed : {false, true}) {
        qApp->setStyleSheet(themed ? LoadStyleSheet() : QString());
        // Lets the pending style and layout events take effect before the button is grabbed.
        QApplication::processEvents();
        const QImage button = m_box->findChild<QToolButton*>("managePresetButton")->grab().toImage();
        const QImage picture = LoadHiDpiPixmap(":/icons/manage_preset_mac.png").toImage();
        // The picture's pixels divided by its ratio give the size at which it is drawn: 40 pixels
        // at a ratio of 2 cover 20.
        const QSize drawn = picture.size() / picture.devicePixelRatio();
        ASSERT_TRUE(button.width() >= drawn.width() && button.height() >= drawn.height());

        // The ground is the colour of the corner that the picture leaves free; the picture's rings show on it.
        const QRgb ground = button.pixel(button.width() - 1, button.height() - 1);
        int elsewhere = 0, inPicture = 0;
        for (int y = 0; y < button.height(); ++y) {
            for (int x = 0; x < button.width(); ++x) {
                const bool differs = button.pixel(x, y) != ground;
                // The rectangle starts at the origin, so a picture that is centred or shifted
                // would leave differing pixels outside it. The lower bound of 20 further down
                // keeps a button without any picture from passing.
                if (QRect({}, drawn).contains(x, y))
                    inPicture += differs;
                else
                    elsewhere += differs;
            }
        }
        EXPECT_EQ(elsewhere, 0) << "themed " << themed;
        EXPECT_GT(inPicture, 20) << "themed " << themed;
    }
    qApp->setStyleSheet({});
}

TEST(EditSettingsDlg, StandsInItsGridAndOffersExistingCategoriesOnlyWhenSomeWerePassed)
{
    EditSettingsDlg dialog(nullptr, {"n", "", ""}, {}, true);
    const auto* grid = dialog.findChild<QGridLayout*>();
    // Turned into a rectangle with the column as x and the row as y: QRect(1, 0, 4, 1) is row 0,
    // starting in column 1 and spanning four columns.
    const auto cell = [&](QWidget* widget) {
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
        return QRect(column, row, columns, rows);
    };
    EXPECT_EQ(cell(dialog.findChild<QLineEdit*>("nameEdit")), QRect(1, 0, 4, 1));
    EXPECT_EQ(cell(dialog.findChild<QGroupBox*>()), QRect(0, 3, 5, 1));
    EXPECT_EQ(cell(dialog.findChild<QCheckBox*>()), QRect(2, 7, 1, 1));
    QLayoutItem* spacer = grid->itemAtPosition(2, 0);
    ASSERT_TRUE(spacer && spacer->widget());
    EXPECT_EQ(spacer->widget()->minimumSize(), QSize(100, 2));
    EXPECT_EQ(dialog.findChildren<QFrame*>("hrLine").size(), 2);
    // The description takes what is typed, a tab included, and only as plain text.
    auto* description = dialog.findChild<QTextEdit*>();
    // In a text field that passes the tab on to change the focus, the tab would be missing from
    // the text.
    QTest::keyClicks(description, "a\tb");
    EXPECT_EQ(description->toPlainText(), "a\tb");
    EXPECT_FALSE(description->acceptRichText());
    // The grid keeps to its own size; the dialog around it can be made larger.
    EXPECT_EQ(grid->sizeConstraint(), QLayout::SetFixedSize);
    // The dialog is never shown here, so its layout has to be activated by hand before the size
    // limits mean anything.
    dialog.layout()->activate();
    EXPECT_GT(dialog.maximumSize().width(), dialog.minimumSize().width());

    // Only a list passed in empty turns "Existing" off; "Recently Used" alone is a list, which it leaves out.
    for (const auto& [categories, offered] :
         {std::pair(QStringList{}, false), {QStringList{"Recently Used"}, true}, {QStringList{"Mine"}, true}}) {
        const EditSettingsDlg offering(nullptr, {"n", "", ""}, categories);
        const auto* existing = offering.findChild<QRadioButton*>();
        // Makes sure that the first radio button found is the intended one before its state is
        // judged.
        ASSERT_EQ(existing->text(), "Existing");
        EXPECT_EQ(existing->isEnabled(), offered) << categories.join(',').toStdString();
        EXPECT_EQ(offering.findChild<QComboBox*>()->count(), categories.value(0) == "Mine" ? 1 : 0);
        EXPECT_EQ(offering.Header().category, "My Presets");
    }
}

TEST(EditSettingsDlg, ProposesACategoryAndRefusesWhatCannotBeSaved)
{
    const QStringList categories{"beta", "Recently Used", "Alpha"};
    // The blanks around the description are removed: " d " comes back as "d". A category from the
    // list is kept, but the protected one in the next line is replaced by "My Presets".
    EXPECT_EQ(EditSettingsDlg(nullptr, {"n", "beta", " d "}, categories).Header(), (SettingHeader{"n", "beta", "d"}));
    EXPECT_EQ(EditSettingsDlg(nullptr, {"n", "Recently Used", ""}, categories).Header().category, "My Presets");
    const Qt::WindowFlags flags = EditSettingsDlg(nullptr, {}, categories).windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));

    // The protected name is refused in any mixture of cases, while the message spells it in its
    // usual form.
    const std::pair<SettingHeader, const char*> refusals[] = {
        {{"", "beta", ""}, "The Name cannot be empty"},
        {{"n", "recently USED", ""}, "\"Recently Used\" is a protected category and cannot be used."},
    };
    for (const auto& [header, objection] : refusals) {
        EditSettingsDlg dialog(nullptr, header, categories);
        QString message;
        // The cast to a reference throws if the next dialog is not a message box, so a wrong
        // dialog cannot pass unnoticed.
        InNextDialog([&](QWidget& box) {
            message = dynamic_cast<QMessageBox&>(box).text();
            box.close();
        });
        dialog.accept();
        EXPECT_EQ(message, objection);
        // A refused header must leave the dialog unaccepted, so that its caller does not go on to
        // save.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

TEST(PresetDialogs, TheReplaceQuestionOfSavingIsPlainAndTheOthersAreMarked)
{
    const QTemporaryDir folder;
    const QString existing = folder.filePath("Mine__Warm.f1s");
    // Opening for writing creates the file, and the temporary closes it at once. Its existence is
    // all that matters, as only an existing file raises the question.
    ASSERT_TRUE(QFile(existing).open(QIODevice::WriteOnly));
    QWidget owner;
    PresetDialogs dialogs(&owner);

    const QString replace = " 'Warm' already exists. Would you like to replace it? This operation cannot be undone";
    // The same text is asked twice: without the third argument the box has no icon, with false it
    // carries the question mark.
    const struct {
        std::function<bool()> ask;
        QString text;
        QMessageBox::Icon icon;
    } questions[] = {
        {[&] { return dialogs.ConfirmReplace(existing, "Warm"); }, replace, QMessageBox::NoIcon},
        {[&] { return dialogs.ConfirmReplace(existing, "Warm", false); }, replace, QMessageBox::Question},
        {[&] { return dialogs.Confirm("Delete?"); }, "Delete?", QMessageBox::Question},
    };
    for (const auto& [ask, text, icon] : questions) {
        QString asked;
        // Starts as an icon that no case expects, so a handler that never ran cannot look like a
        // match.
        QMessageBox::Icon shown = QMessageBox::Critical;
        InNextDialog([&](QWidget& box) {
            auto& message = dynamic_cast<QMessageBox&>(box);
            asked = message.text();
            shown = message.icon();
            message.button(QMessageBox::No)->click();
        });
        EXPECT_FALSE(ask());
        EXPECT_EQ(asked, text);
        EXPECT_EQ(shown, icon) << text.toStdString();
    }
    // There is no such file, so the answer is yes without any box; no handler is set to close one.
    EXPECT_TRUE(dialogs.ConfirmReplace(folder.filePath("Other.f1s"), "Other"));
}
