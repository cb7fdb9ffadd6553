/*
 * Loads a texture file as a working image and keeps it in the image store, so that a repeated
 * request needs no decoding. A request first becomes a store id made from path, modification time
 * and process version. If the store holds nothing for it, the file is read, joined with its
 * companion alpha and passed through the input render. The map of ids is shared between threads
 * under a mutex.
 */
#include "FrameworkLib/cache/TextureLoader.h"

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/render/InputRenderPipeline.h"
#include "ovlib/image/ChannelCopies.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr std::size_t kLargestKeptTexture = 100'859'904;

std::shared_ptr<OVImageBuffer> Read(const QString& path, QSize size, int threads)
{
    const auto reader = CreateImageIO2ForPath(path);
    if (reader)
        reader->SetGreyAsColour(true);
    std::shared_ptr<OVImageBuffer> image;
    return reader && reader->ReadImageScaled(image, size.width(), size.height(), threads, nullptr, true).Succeeded()
               ? image
               : nullptr;
}

/// JPEG has no alpha, so a texture may bring its own in a second file.
std::shared_ptr<OVImageBuffer> WithCompanionAlpha(const std::shared_ptr<OVImageBuffer>& color, QString path, QSize size,
                                                  int threads)
{
    if (color->organization.hasAlpha || color->bytesPerChannel != 1)
        return color;
    // "wood_rgb.jpg" leads to "wood_alpha.jpg"; a name without that ending gets the addition
    // whole, so "wood.png" leads to "wood.png_alpha.jpg".
    const auto alpha = Read(path.remove("_rgb.jpg") + "_alpha.jpg", size, threads);
    if (!alpha)
        return color;

    PixelOrganization layout = color->organization;
    layout.hasAlpha = true;
    // The two files are scaled separately and may differ in size, so only the area that both cover
    // is kept.
    Image<std::uint8_t> joined(layout, color->rect.Intersection(alpha->rect));
    joined.CopyFrom(Image<std::uint8_t>(*color), joined.rect);
    OVImageUtils::CopyArbitraryChannel(Image<std::uint8_t>(*alpha), 0, joined, layout.AlphaIndex());
    return std::make_shared<OVImageBuffer>(joined);
}

/// What a layer gets for a file that is there but cannot be read: 100 x 100, transparent.
std::shared_ptr<OVImageBuffer> UnreadableStandIn()
{
    constexpr int kSide = 100;
    auto image = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(true), IntRect(0, 0, kSide, kSide), 1);
    for (int y = 0; y < kSide; ++y)
        std::ranges::fill(image->Row<std::uint8_t>(y), 0);
    return image;
}

std::shared_ptr<OVImageBuffer> ReadWorkingImage(const QString& path, QSize size, int processVersion, int threads)
{
    const auto reader = CreateImageIO2ForPath(path);
    if (!reader)
        return nullptr;
    Vector2<int> fileSize;
    if (!reader->ReadImageSize(fileSize, false).Succeeded())
        return nullptr;
    // Turns the box the way the file lies: a 3000 x 2000 file asked for at 200 x 300 is made at
    // 300 x 200.
    if ((fileSize.x > fileSize.y && size.width() < size.height()) ||
        (fileSize.x < fileSize.y && size.width() > size.height()))
        size.transpose();

    auto image = Read(path, size, threads);
    if (!image)
        return nullptr;
    image = WithCompanionAlpha(image, path, size, threads);
    image->organization.orientation = 1;

    MediaParams params;
    params.SetValue(Key::ProcessVersion, processVersion);
    const IntRect target(0, 0, size.width(), size.height());
    return RenderInputImage(image, image->rect, target, target, params, threads, nullptr);
}

} // namespace

std::shared_ptr<OVImageBuffer> TextureLoader::Load(const QString& path, QSize size, const MediaParams& parameters,
                                                   int threads)
{
    const int processVersion = GetParamInt(parameters, Key::ProcessVersion);
    const IntRect rect(0, 0, size.width(), size.height());
    const ImageStore::Ticket ticket = m_store.TicketFor(IdOf(path, processVersion));
    if (const auto stored = m_store.FindResized(ticket, rect))
        return stored->image;

    if (!QFileInfo::exists(path) || !CreateImageIO2ForPath(path))
        return nullptr;
    std::shared_ptr<OVImageBuffer> image;
    OVResult::Catching([&] { image = ReadWorkingImage(path, size, processVersion, threads); });
    if (!image)
        return UnreadableStandIn();
    // The key is the size asked for even when the image came out turned, since `ReadWorkingImage`
    // turns only its own copy of `size`.
    if (image->ByteCount() < kLargestKeptTexture)
        m_store.StoreResized(ticket, rect, {image, nullptr, rect});
    return image;
}

uint TextureLoader::IdOf(const QString& path, int processVersion)
{
    const QString identity =
        QStringLiteral("%1 %2 ").arg(QFileInfo(path).lastModified().toMSecsSinceEpoch()).arg(processVersion) + path;
    const std::lock_guard lock(m_mutex);
    // Counting and inserting share one lock, or two threads could get the same id. The first id is
    // 4294967295, the second 4294967294.
    if (!m_ids.contains(identity))
        m_ids.insert(identity, ~static_cast<uint>(m_ids.size()));
    return m_ids[identity];
}
