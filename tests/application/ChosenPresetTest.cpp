// Choosing in the preset browser of the shipped program, in its window, with the pointer as a person uses it.

#include "support/ShippedProgram.h"

namespace {

class ChosenPreset : public ShippedProgramTest {
protected:
    /// The middle of the white frame around the highlighted preset, in the window; null while there is none. The frame
    /// is the only long run of pure white in the browser at the left.
    QPoint Highlighted() const
    {
        const QImage screen = m_display.Screenshot(m_window.toUInt());
        constexpr int kRun = 60;
        QRect frame;
        for (int y = 0; y < screen.height(); ++y) {
            int run = 0;
            for (int x = 0; x < std::min(screen.width(), 400); ++x) {
                run = (screen.pixel(x, y) & 0xffffff) == 0xffffff ? run + 1 : 0;
                if (run >= kRun)
                    frame |= QRect(x - run + 1, y, run, 1);
            }
        }
        return frame.isNull() ? QPoint() : frame.center();
    }

    /// Over the preview, where no look is on trial.
    void MoveOffTheBrowser() const { Xdo({"mousemove", "--window", m_window, "900", "400"}); }

    /// The title once it is something other than `before`; `before` at the deadline.
    QString TitleAfter(const QString& before) const
    {
        QString title;
        return QTest::qWaitFor([&] { return !(title = Title()).isEmpty() && title != before; }, kStepMs) ? title
                                                                                                         : before;
    }
};

} // namespace

TEST_F(ChosenPreset, ClickingTheHighlightedPresetAgainAppliesNothingAndAddsNoUndoStep)
{
    WritePhotograph("photos/a.jpg", {640, 480});
    WritePhotograph("photos/b.jpg", {480, 640});
    ASSERT_TRUE(Start(HomePath("photos")));
    const QString neutral = Title();
    MoveOffTheBrowser();

    ASSERT_TRUE(ApplyNextPreset());
    const QString chosen = Title();
    QPoint highlight;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(highlight = Highlighted()).isNull(); }, kStepMs));

    // The next photograph has a look of its own; the preset stays highlighted, and a click on it changes nothing.
    Keys(m_window, {"Right"});
    ASSERT_EQ(TitleAfter(chosen), neutral);
    Click(highlight);
    MoveOffTheBrowser(); // Which ends the look on trial that the pointer brought.

    // The next preset, then its undo, show what was in force between them.
    Keys(m_window, {"period"});
    const QString next = TitleAfter(neutral);
    ASSERT_NE(next, neutral);
    Keys(m_window, {"ctrl+z"});
    EXPECT_EQ(TitleAfter(next), neutral) << "the click applied " << chosen.toStdString() << " again";
}
