#include "FrameworkLib/imageio/ImageIO2.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

/// Counts how often it is asked, and says yes from the `cancelAt`th time on (never for 0).
class CountingTester final : public AbortTester {
public:
    explicit CountingTester(int cancelAt = 0) : m_cancelAt(cancelAt) {}
    bool IsAborted() const override
    {
        const int asked = ++m_asked;
        return m_cancelAt > 0 && asked >= m_cancelAt;
    }
    int Asked() const { return m_asked; }

private:
    int m_cancelAt;
    mutable std::atomic<int> m_asked = 0;
};

} // namespace

TEST(CancelledReads, AReadAsksToStopAsOftenAsItsFormatSays)
{
    // Just over the size below which nothing is cancelled: 2,002,000 pixels, in 1001 rows.
    OVImageBuffer picture(PixelOrganization::RGB(false, ColorSpaceId::SRGB), {0, 0, 2000, 1001}, 1);
    picture.Clear();
    // A TIFF is asked after every even-numbered row, a JPEG after every hundredth.
    const std::pair<const char*, int> cases[] = {{"rows.tif", 501}, {"rows.jpg", 11}};
    for (const auto& [name, asked] : cases) {
        SCOPED_TRACE(name);
        const QString path = HomePath(name);
        ASSERT_TRUE(CreateImageIO2ForType(FileTypeOfPath(path))->WriteImage(picture, path, {}, nullptr).Succeeded());
        std::shared_ptr<OVImageBuffer> out;
        CountingTester counting;
        ASSERT_TRUE(CreateImageIO2ForPath(path)->ReadImageScaled(out, -1, -1, 1, &counting, false).Succeeded());
        EXPECT_EQ(counting.Asked(), asked);

        CountingTester cancelling(3);
        EXPECT_EQ(CreateImageIO2ForPath(path)->ReadImageScaled(out, -1, -1, 1, &cancelling, false).code,
                  ImageResultCode::Aborted);
        EXPECT_EQ(cancelling.Asked(), 3);
    }
}
