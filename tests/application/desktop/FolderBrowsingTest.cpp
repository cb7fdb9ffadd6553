// Folders as a user of the shipped program meets them: opened on the command line, in the folder tree, and as the
// headers of the grid.

#include "DesktopSession.h"
#include "support/Photographs.h"
#include "support/Printers.h"

#include <QSettings>

namespace {

constexpr QRgb kRed = qRgb(200, 40, 40);
constexpr QRgb kBlue = qRgb(40, 40, 200);

/// Square, so that a thumbnail fills its cell but for the cell's margin.
QString WriteFolderOfPhotographs(const QString& name, QRgb color)
{
    QImage photograph(400, 400, QImage::Format_RGB32);
    photograph.fill(color);
    for (const char* file : {"1.jpg", "2.jpg"})
        WriteImage(name + '/' + file, photograph);
    return HomePath(name);
}

bool IsNear(QRgb pixel, QRgb color)
{
    return std::abs(qRed(pixel) - qRed(color)) < 30 && std::abs(qGreen(pixel) - qGreen(color)) < 30 &&
           std::abs(qBlue(pixel) - qBlue(color)) < 30;
}

/// Between the two panels at the window's sides.
QRect BrowserPart(const QImage& window)
{
    return {window.width() / 5, 0, window.width() * 3 / 5, window.height()};
}

/// How many pixels of the rectangle have about that colour.
int PixelsOf(const QImage& window, QRect rect, QRgb color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += IsNear(window.pixel(x, y), color);
    }
    return count;
}

/// The colour of the photographs that the browser shows: red, blue, or neither.
QRgb ShownPhotographs(const QImage& window)
{
    if (window.isNull())
        return 0;
    const QRect browser = BrowserPart(window);
    const int least = browser.width() * browser.height() / 100;
    const int red = PixelsOf(window, browser, kRed), blue = PixelsOf(window, browser, kBlue);
    return red > least && blue == 0 ? kRed : blue > least && red == 0 ? kBlue : 0;
}

/// Where the window shows a small light cross on the dark of the left panel, lowest first: the add buttons of the
/// folder tree and of the presets. A null point for none.
QPoint LowestPlusInLeftPanel(const QImage& window)
{
    const auto light = [&](int x, int y) { return window.pixelColor(x, y).value() > 150; };
    const auto dark = [&](int x, int y) { return window.pixelColor(x, y).value() < 80; };
    constexpr int arm = 4;
    for (int y = window.height() - 1 - arm; y >= arm; --y) {
        for (int x = arm; x < window.width() / 5; ++x) {
            if (light(x, y) && light(x - arm, y) && light(x + arm, y) && light(x, y - arm) && light(x, y + arm) &&
                dark(x - arm, y - arm) && dark(x + arm, y - arm) && dark(x - arm, y + arm) && dark(x + arm, y + arm))
                return {x, y};
        }
    }
    return {};
}

class FolderBrowsingTest : public testing::Test {
protected:
    /// Waits until the browser shows photographs of that colour.
    bool Shows(QRgb color) const
    {
        return DesktopSession::WaitFor([&] { return ShownPhotographs(desktop.Window()) == color; });
    }

    /// The tree lies at the bottom of the left panel, and the key goes to it.
    void KeyInFolderTree(const QString& key) const
    {
        const QImage window = desktop.Window();
        desktop.Click({window.width() / 10, window.height() - 60});
        desktop.Key(key);
    }

    DesktopSession desktop;
    const QString m_alps = WriteFolderOfPhotographs("alps", kRed);
    const QString m_beach = WriteFolderOfPhotographs("beach", kBlue);
};

} // namespace

TEST_F(FolderBrowsingTest, AFolderOpenedAtLaunchIsStillInTheTreeAfterAnotherIsAdded)
{
    ASSERT_TRUE(desktop.Launch({m_alps}));
    ASSERT_TRUE(Shows(kRed));

    // "+" asks for the folder, and the browser goes to it. On a busy machine the panel may still be settling when the
    // first picture shows, so the button is looked for again until its dialog opens.
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
        const QPoint plus = LowestPlusInLeftPanel(desktop.Window());
        ASSERT_FALSE(plus.isNull());
        desktop.Click(plus);
        asked = desktop.Shows("Choose Folder to Browse", std::chrono::seconds(20));
    }
    ASSERT_TRUE(asked);
    ASSERT_TRUE(desktop.TypeInto("Choose Folder to Browse", m_beach));
    ASSERT_TRUE(Shows(kBlue));

    // The folder opened at launch sorts before it, and is still there to go back to.
    KeyInFolderTree("Up");
    EXPECT_TRUE(Shows(kRed));
}

TEST_F(FolderBrowsingTest, AFolderOpenedAtLaunchStaysInTheTreeBesideTheOthers)
{
    QSettings().setValue("LibraryFolders", QStringList{m_beach});
    QSettings().sync();
    ASSERT_TRUE(desktop.Launch({m_alps}));
    ASSERT_TRUE(Shows(kRed));

    // The tree is sorted: the opened folder comes first, the one that was there before second. The first key only
    // makes the first row current.
    KeyInFolderTree("Down");
    KeyInFolderTree("Down");
    ASSERT_TRUE(Shows(kBlue));
    KeyInFolderTree("Up");
    EXPECT_TRUE(Shows(kRed));
    ASSERT_TRUE(desktop.Quit());

    // Another run without arguments has it still, and shows it again as the folder last chosen.
    ASSERT_TRUE(desktop.Launch({}));
    EXPECT_TRUE(Shows(kRed));
    KeyInFolderTree("Down");
    EXPECT_TRUE(Shows(kBlue));
}

TEST_F(FolderBrowsingTest, TheGridHeadsTheImagesOfAFolderWithItsPath)
{
    ASSERT_TRUE(desktop.Launch({m_alps}));
    ASSERT_TRUE(Shows(kRed));

    // The first row of cells begins below a header of light grey text, 30 pixels high.
    const QImage window = desktop.Window();
    const QRect browser = BrowserPart(window);
    int top = browser.top();
    while (top < browser.bottom() && PixelsOf(window, {browser.left(), top, browser.width(), 1}, kRed) < 20)
        ++top;
    constexpr int kCellMargin = 6;
    constexpr int kHeaderHeight = 30;
    const QRect header(browser.left(), top - kCellMargin - kHeaderHeight, browser.width(), kHeaderHeight);
    int text = 0;
    for (int y = std::max(header.top(), 0); y <= header.bottom(); ++y) {
        for (int x = header.left(); x <= header.right(); ++x) {
            const QColor pixel = window.pixelColor(x, y);
            text += pixel.value() > 140 && pixel.saturation() < 30;
        }
    }
    EXPECT_GT(text, 50) << "rows of cells begin at " << top;
}
