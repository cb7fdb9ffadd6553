/*
 * Drives the colour dialog through accepting, cancelling and a change of language, and checks what
 * it announces and gives back. The fixture installs the filter factory and makes a general filter
 * before it builds a dialog with the colour (10, 20, 30), and collects the colours that the dialog
 * announces. One test opens the dialog repeatedly, because the choice and the receiver must not
 * carry over from one showing to the next.
 */
#include "FrameworkLib/params/GeneralFilter.h"
#include "UILib/widgets/color/OVColorDialog.h"
#include "look/filter/VelumineFilter.h"
#include "support/Gestures.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

/// Gives the dialog's names in other words.
class Renamer : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "OVColorDialog" && QByteArray(source) == "H:")
            return "T:";
        // A null string means no translation here, so other texts keep their source wording.
        return {};
    }
    // With nothing loaded the base class would report itself empty, and installing it would then
    // send no language change.
    bool isEmpty() const override { return false; }
};

QStringList LabelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

class ColorDialogTest : public testing::Test {
protected:
    ColorDialogTest()
    {
        QObject::connect(&dialog, &OVColorDialog::colorSelected,
                         [this](const QColor& color) { selected.push_back(color); });
    }

    // Declared before the dialog, so the factory and filter are in place when the dialog is built
    // and outlive it.
    OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    OVColorDialog dialog{OVColor(10, 20, 30), nullptr};
    std::vector<QColor> selected;
};

TEST_F(ColorDialogTest, OkAnnouncesTheColourAndCallsWhomOpenNamedOnce)
{
    QLabel receiver;
    dialog.open(&receiver, SLOT(show()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.selectedColor().isValid());
    // The spin box is found by its position among the dialog's children; at index 3 it is red, as
    // the announced (99, 20, 30) confirms.
    QSpinBox* red = dialog.findChildren<QSpinBox*>().at(3);
    red->selectAll();
    QTest::keyClicks(red, "99");
    dialog.accept();
    EXPECT_EQ(selected, std::vector{QColor(99, 20, 30)});
    EXPECT_EQ(dialog.selectedColor(), QColor(99, 20, 30));
    EXPECT_TRUE(receiver.isVisible());

    // Showing again forgets the choice, and the receiver was only for that one time.
    receiver.hide();
    dialog.show();
    EXPECT_FALSE(dialog.selectedColor().isValid());
    dialog.accept();
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_FALSE(receiver.isVisible());

    dialog.show();
    dialog.reject();
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_FALSE(dialog.selectedColor().isValid());
    EXPECT_TRUE(dialog.WasCancelled());
}

TEST_F(ColorDialogTest, ALanguageChangeRenamesTheFields)
{
    EXPECT_TRUE(LabelTexts(dialog).contains("H:"));
    Renamer renamer;
    // The change reaches the application first, and its windows after.
    QCoreApplication::installTranslator(&renamer);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(LabelTexts(dialog).contains("T:"));
    EXPECT_FALSE(LabelTexts(dialog).contains("H:"));
    QCoreApplication::removeTranslator(&renamer);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(LabelTexts(dialog).contains("H:"));
}

TEST_F(ColorDialogTest, ACancelGivesBackTheInksItWasGiven)
{
    const OVColor inks(ColorModel::CMYK, {40, 80, 120, 250});
    OVColorDialog cmyk(inks, nullptr);
    // This must be arranged before RunModal, which does not return until the dialog closes.
    InNextDialog([](QWidget& open) { QTest::keyClick(&open, Qt::Key_Escape); });
    // The inks themselves are compared, so a round trip through RGB, which need not give back the
    // same four values, would show.
    EXPECT_EQ(cmyk.RunModal(), inks);
    EXPECT_TRUE(cmyk.WasCancelled());
}

} // namespace
