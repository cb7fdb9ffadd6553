/*
 * Checks how saving a tone curve completes file names and asks before it overwrites, and that the
 * file dialogs have no parent. Save() and Load() block in their dialogs, so each test queues the
 * user's answers first and a timer gives them as the windows appear. A window that nobody expected
 * is reported and closed, so that the test cannot hang.
 */
#include "look/curves/ToneCurveKeys.h"
#include "look/ui/tonecurve/ToneCurveControl.h"
#include "support/Files.h"
#include "support/MediaLibraryTest.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <deque>

namespace {

// Bent, so that finding this line in a file shows that the control's own curve was written.
const QString kBentLine = "RGBCurve: 3 0 0 0 0 0 0 0.5 0.7 1 1";

/// A colour curve control, and a user who answers its dialogs one after another.
class ToneCurveFileDialog : public MediaLibraryTest {
protected:
    ToneCurveFileDialog()
    {
        m_control.SetValueWithKey(Key::CurveRgb, kBentLine);
        QObject::connect(&m_user, &QTimer::timeout, [this] { TakeNextStep(); });
        m_user.start(20);
    }

    void ThenTypeName(const QString& path)
    {
        Then<QFileDialog>([path](QFileDialog& chooser) {
            chooser.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(chooser).accept();
        });
    }
    void ThenCancel()
    {
        Then<QFileDialog>([this](QFileDialog& chooser) {
            // Kept only to be compared with null, so it does not matter that the parent may be
            // gone later.
            cancelledParents.push_back(chooser.parentWidget());
            static_cast<QDialog&>(chooser).reject();
        });
    }
    void ThenAnswer(QMessageBox::StandardButton button)
    {
        Then<QMessageBox>([button](QMessageBox& box) { box.button(button)->click(); });
    }
    // The fixture does not check this at the end, so a test has to ask for it itself.
    bool AllAnswered() const { return m_steps.empty(); }

    ToneCurveControl m_control{false};
    std::vector<const QWidget*> cancelledParents;

private:
    template <typename Window>
    void Then(std::function<void(Window&)> action)
    {
        m_steps.push_back([action](QWidget* active) -> std::function<void()> {
            auto* window = qobject_cast<Window*>(active);
            return window ? std::function<void()>([=] { action(*window); }) : nullptr;
        });
    }

    void TakeNextStep()
    {
        QWidget* active = QApplication::activeModalWidget();
        const auto action = m_steps.empty() ? nullptr : m_steps.front()(active);
        if (action) {
            m_patience = kPatience;
            m_steps.pop_front();
            // Runs from the event loop once this tick is over; the patience was refilled above, so
            // each answered window gives the next a full wait.
            QTimer::singleShot(0, action); // A timer that is being handled does not fire in a nested dialog.
        } else if (active && --m_patience == 0) {
            // A window that the user did not expect: fail, and close it so that the test ends.
            ADD_FAILURE() << "unexpected " << active->metaObject()->className();
            m_patience = kPatience;
            // The window is also the timer's context, so the call is dropped if the window is
            // deleted before it is due.
            QTimer::singleShot(0, active, [active] { static_cast<QDialog*>(active)->reject(); });
        }
    }

    // Ticks of 20 ms, so a window without a matching step stays open for about a second. Ticks
    // with no window open are not counted.
    static constexpr int kPatience = 50;
    int m_patience = kPatience;

    std::deque<std::function<std::function<void()>(QWidget*)>> m_steps;
    QTimer m_user;
};

TEST_F(ToneCurveFileDialog, AddsTheSuffixBeforeAskingAboutAnExistingFile)
{
    const QString existing = WriteFile(HomePath("curves/mine.f1c"), "kept");

    // "mine" becomes "mine.f1c", which exists, so the question comes. No leads back to the
    // chooser, which is then cancelled.
    ThenTypeName(HomePath("curves/mine"));
    ThenAnswer(QMessageBox::No);
    ThenCancel();
    m_control.Save();
    EXPECT_TRUE(AllAnswered());
    EXPECT_EQ(ReadFile(existing), "kept");

    ThenTypeName(HomePath("curves/mine"));
    ThenAnswer(QMessageBox::Yes);
    m_control.Save();
    EXPECT_TRUE(AllAnswered());
    EXPECT_TRUE(ReadFile(existing).contains(kBentLine.toUtf8()));
    EXPECT_FALSE(QFile::exists(HomePath("curves/mine.f1c.f1c")));

    // The completed name is new, so no question is queued.
    ThenTypeName(HomePath("curves/new"));
    m_control.Save();
    EXPECT_TRUE(ReadFile(HomePath("curves/new.f1c")).contains(kBentLine.toUtf8()));
}

TEST_F(ToneCurveFileDialog, ANameWithAnotherSuffixInAnyCaseGetsTheSuffixToo)
{
    const QString existing = WriteFile(HomePath("curves/kept.curve.f1c"), "kept");
    // The suffix is matched exactly: "upper.F1C" is saved as "upper.F1C.f1c" and "other.curve" as
    // "other.curve.f1c".
    for (const QString name : {"upper.F1C", "other.curve"}) {
        ThenTypeName(HomePath("curves/" + name));
        m_control.Save();
        EXPECT_TRUE(AllAnswered());
        EXPECT_TRUE(QFile::exists(HomePath("curves/" + name + ".f1c"))) << name.toStdString();
        EXPECT_FALSE(QFile::exists(HomePath("curves/" + name))) << name.toStdString();
    }

    // The question is about the completed name, "kept.curve.f1c", and not about the typed one,
    // which does not exist.
    ThenTypeName(HomePath("curves/kept.curve"));
    ThenAnswer(QMessageBox::No);
    ThenCancel();
    m_control.Save();
    EXPECT_TRUE(AllAnswered());
    EXPECT_EQ(ReadFile(existing), "kept");
}

TEST_F(ToneCurveFileDialog, BothFileDialogsOpenWithoutAParent)
{
    ThenCancel();
    m_control.Save();
    ThenCancel();
    m_control.Load();
    EXPECT_TRUE(AllAnswered());
    EXPECT_EQ(cancelledParents, (std::vector<const QWidget*>{nullptr, nullptr}));
}

} // namespace
