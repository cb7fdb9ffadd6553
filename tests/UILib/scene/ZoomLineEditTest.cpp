/*
 * Types, pastes and commits text in a zoom box and checks the shown percentage, the announced
 * factor and the entries of its list. Each test starts from a shown window whose combo box offers
 * 25, 50, 100 and 200 percent, with the current zoom at 100. Factors are plain ratios, so 1.5 is
 * shown as "150%". The window around the box records the keys that the edit lets through.
 */
#include "UILib/scene/ZoomLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

/// The window around the zoom box, which keeps the keys that reach it.
class Holder : public QWidget {
public:
    QList<QKeySequence> keys;

protected:
    // The base class is not called and the event stays accepted, so a key ends here. Modifiers and
    // key are joined into one value that compares equal to a sequence such as "Ctrl+Z".
    void keyPressEvent(QKeyEvent* event) override { keys << QKeySequence(int(event->modifiers()) | event->key()); }
};

class ZoomEntry : public testing::Test {
protected:
    ZoomEntry()
    {
        for (const double factor : {0.25, 0.5, 1.0, 2.0})
            box->addItem(ZoomLineEdit::TextOf(factor), factor);
        edit->newZoomValue(1);
        holder.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&holder));
    }

    /// Replaces the whole text by typing.
    void Type(const QString& keys)
    {
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << QString("%1=%2").arg(box->itemText(i)).arg(box->itemData(i).toDouble());
        return items;
    }

    Holder holder;
    QComboBox* box = new QComboBox(&holder);
    // Being given the box is enough for the edit to become its line edit, as the first test
    // checks. The holder is declared first because the box needs it as parent, and it deletes
    // both.
    ZoomLineEdit* edit = new ZoomLineEdit(box);
};

} // namespace

TEST_F(ZoomEntry, TakesDigitsAndOnePointAndKeepsItsPercentSign)
{
    EXPECT_EQ(box->lineEdit(), edit);
    Type("a1b2.5.7%x");
    EXPECT_EQ(edit->text(), "12.57%");
    EXPECT_EQ(edit->cursorPosition(), 5);

    // The cursor starts before the percent sign. Right cannot pass the sign and Delete cannot
    // remove it; Left then steps over the point, so the last Backspace takes the "2".
    const std::pair<Qt::Key, QString> keys[] = {
        {Qt::Key_Backspace, "12.5%"}, {Qt::Key_Backspace, "12.%"}, {Qt::Key_Right, "12.%"},    {Qt::Key_Delete, "12.%"},
        {Qt::Key_Home, "12.%"},       {Qt::Key_Left, "12.%"},      {Qt::Key_Backspace, "1.%"},
    };
    for (const auto& [key, text] : keys) {
        QTest::keyClick(edit, key);
        EXPECT_EQ(edit->text(), text) << QKeySequence(key).toString().toStdString();
    }
    // Home was held back, so the cursor is still after the "1".
    QTest::keyClicks(edit, ".8");
    // The cursor stands before the point that is already there, so the typed point is refused and
    // only the 8 goes in.
    EXPECT_EQ(edit->text(), "18.%");

    QApplication::clipboard()->setText("x25.5.3y");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "25.53%");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "%");
}

TEST_F(ZoomEntry, ACommittedPercentageZoomsAndJoinsTheListInOrder)
{
    const QSignalSpy typedIn(edit, &ZoomLineEdit::NewZoomLevelTypedIn);
    const std::tuple<QString, std::optional<double>, QString> cases[] = {
        {"150", 1.5, "150%"}, {"12.5", 0.125, "12.5%"}, {"50", 0.5, "50%"}, {"0.5", {}, "50%"},
        {"3201", {}, "50%"},  {"3200", 32, "3200%"},    {"1", 0.01, "1%"},  {".", {}, "1%"},
    };
    // The rounds build on each other: a refused entry falls back to the text of the last accepted
    // one, so "0.5" shows "50%" again. Percentages from 1 to 3200 are taken, while 3201 and a lone
    // point announce nothing.
    for (const auto& [typed, factor, shown] : cases) {
        const int before = typedIn.size();
        Type(typed);
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_EQ(typedIn.size(), before + (factor ? 1 : 0)) << typed.toStdString();
        if (factor) {
            EXPECT_DOUBLE_EQ(typedIn.last().at(0).toDouble(), *factor);
        }
        EXPECT_EQ(edit->text(), shown);
        EXPECT_EQ(box->currentText(), shown);
    }
    // Four of the accepted values are new and join the four from the start in ascending order; 50
    // was listed already and is not doubled.
    EXPECT_EQ(Items(), QStringList({"1%=0.01", "12.5%=0.125", "25%=0.25", "50%=0.5", "100%=1", "150%=1.5", "200%=2",
                                    "3200%=32"}));
}

TEST_F(ZoomEntry, ShowsOneDecimalOnlyWhenItCountsAndEscapeGoesBack)
{
    const std::pair<double, QString> zooms[] = {{1.0 / 3, "33.3%"}, {2, "200%"}, {0.999, "99.9%"}, {0.125, "12.5%"}};
    for (const auto& [factor, text] : zooms) {
        edit->newZoomValue(factor);
        EXPECT_EQ(edit->text(), text);
    }
    const QSignalSpy typedIn(edit, &ZoomLineEdit::NewZoomLevelTypedIn);
    Type("77");
    QTest::keyClick(edit, Qt::Key_Escape);
    // Escape restores the last zoom pushed in, 0.125 from the loop above, and announces nothing.
    EXPECT_EQ(edit->text(), "12.5%");
    EXPECT_TRUE(typedIn.isEmpty());

    edit->setText("40");
    EXPECT_EQ(edit->text(), "40%");
    EXPECT_EQ(ZoomLineEdit::FactorOf("40%"), 0.4);
    EXPECT_EQ(ZoomLineEdit::FactorOf("abc"), std::nullopt);
}

TEST_F(ZoomEntry, UndoAndRedoGoToTheWindowAroundTheBox)
{
    Type("7");
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(holder.keys, QList<QKeySequence>({QKeySequence("Ctrl+Z"), QKeySequence("Ctrl+Y")}));
    EXPECT_EQ(edit->text(), "7%");
}
