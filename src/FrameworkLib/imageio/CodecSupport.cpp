/*
 * Gives image readers and writers their common steps: encoding in bands, preparing large buffers,
 * adopting a profile, turning the pixels and putting the finished file in place. The work on
 * pixels and pages is split into parts that do not overlap, so the threads need no locks, and the
 * blocking calls return when all parts are done. The two commit functions share one translation of
 * file errors into results, and check for cancelling before they touch the target.
 */
#include "FrameworkLib/imageio/CodecSupport.h"

#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/render/Orientation.h"
#include "ovlib/color/ColorManager.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrentMap>

#include <cerrno>
#include <memory>

#include <sys/mman.h>

std::vector<QByteArray> EncodeBands(const OVImageBuffer& image, int bandHeight,
                                    const std::function<QByteArray(const OVImageBuffer&)>& encode)
{
    // Rounds up, so that a last, shorter band is counted: 1000 rows in bands of 256 give 4.
    // `bandHeight` must be positive.
    std::vector<QByteArray> bands((image.Height() + bandHeight - 1) / bandHeight);
    QtConcurrent::blockingMap(bands, [&](QByteArray& band) {
        // The map hands out references into the vector itself, so a band's address gives its index
        // and from that its top row. `encode` runs on several threads at once and must allow that.
        const int top = image.rect.top + static_cast<int>(&band - bands.data()) * bandHeight;
        band = encode(OVImageBuffer(image, {image.rect.left, top, image.rect.right, top + bandHeight}));
    });
    return bands;
}

void FaultInPages(OVImageBuffer& image)
{
    // Below this, the cores would take longer to start than the clearing does.
    constexpr std::size_t kSmallestWorthIt = std::size_t{16} << 20;
    // A chunk is one task: a buffer of 16 MiB makes 8 of them, with 512 page writes in each.
    constexpr std::size_t kChunk = std::size_t{2} << 20;
    constexpr std::size_t kPage = 4096;
    const std::size_t size = image.ByteCount();
    if (size < kSmallestWorthIt)
        return;

    std::vector<std::size_t> chunks;
    for (std::size_t start = 0; start < size; start += kChunk)
        chunks.push_back(start);
    unsigned char* const data = image.data;
    QtConcurrent::blockingMap(chunks, [&](std::size_t start) {
        // Writing one byte is enough to make the system supply the page. Without `volatile` the
        // compiler could drop these stores.
        for (std::size_t offset = start; offset < std::min(start + kChunk, size); offset += kPage)
            static_cast<volatile unsigned char*>(data)[offset] = 0;
    });
}

void AdviseHugePages(void* data, std::size_t size)
{
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    void* first = data;
    // `align` moves `first` up to the next 2 MiB boundary and takes the skipped bytes off `size`,
    // or returns null when no whole huge page is left. A block of 5 MiB that starts 1 MiB past a
    // boundary keeps 4 MiB, so two huge pages are advised. The result of `madvise` is ignored
    // because the call is a mere hint.
    if (std::align(kHugePage, kHugePage, first, size))
        madvise(first, size / kHugePage * kHugePage, MADV_HUGEPAGE);
}

void AdoptProfile(PixelOrganization& organization, std::vector<unsigned char> bytes)
{
    auto profile = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    // An empty or unusable profile leaves the organisation's colour space as it was.
    if (profile->empty() || !ColorManager::IsProfileUsable(profile))
        return;
    organization.colorSpace = ColorSpaceId::Embedded;
    organization.iccProfile = std::move(profile);
}

void TurnUpright(OVImageBuffer& image, int orientation, int partCount)
{
    if (orientation != 3 && orientation != 6 && orientation != 8)
        return;
    OVImageBuffer upright(image.organization, OrientRect(orientation, image.rect, image.rect), image.bytesPerChannel);
    upright.maxValue = image.maxValue;
    upright.organization.orientation = 1;
    image.organization.orientation = orientation;
    // Cut from the target, not the source, so that no two threads write the same rows. A
    // `partCount` of zero or less gives one strip.
    std::vector<IntRect> strips = upright.rect.DivideIntoHorizontalStrips(std::max(partCount, 1));
    QtConcurrent::blockingMap(strips, [&](const IntRect& strip) {
        // A view into `upright`: what is copied into the part lands there.
        OVImageBuffer part(upright, strip);
        CopyWithOrientation(image, image.rect, part);
    });
    image = upright;
}

namespace {

// A full disk is tested first and wins over the state of the path. A missing folder, or a folder
// in the target's place, counts as a failure to open; the rest as one of access or writing.
WriteImageResult WriteFailure(const QString& targetPath, const FileWriteError& error)
{
    const QFileInfo target(targetPath);
    const bool noSuchPlace = !target.dir().exists() || target.isDir();
    const WriteFailInfo info = error.IsDiskFull() ? WriteFailInfo::DiskFull
                               : noSuchPlace      ? WriteFailInfo::OpenFailed
                                                  : WriteFailInfo::AccessOrWriteFailed;
    return WriteImageResult::Failure(WriteFailReason::WriteError, info);
}

} // namespace

WriteImageResult CommitImageFile(const QString& targetPath, std::initializer_list<std::string_view> pieces,
                                 const ImageWriteOptions& options, const AbortTester* abort)
{
    // The last look at the tester; once writing has begun, cancelling no longer stops it.
    if (abort && abort->IsAborted())
        return WriteImageResult::Aborted();
    FileWriteError error;
    if (options.replaceExisting ? ReplaceFileWithPieces(targetPath, pieces, &error)
                                : CreateFileWithPieces(targetPath, pieces, &error))
        return WriteImageResult::Success();
    return WriteFailure(targetPath, error);
}

WriteImageResult CommitImageFileAsMade(const QString& targetPath, const ImageFileMaker& make,
                                       const ImageWriteOptions& options, const AbortTester* abort,
                                       const WriteImageResult& gaveUp)
{
    if (abort && abort->IsAborted())
        return WriteImageResult::Aborted();
    // Remembers whether the file side turned a piece down, since `make` returns false both then
    // and when it gives up by itself.
    bool refused = false;
    const ContentMaker content = [&](const ContentSink& give) {
        return make([&](std::string_view piece) {
            refused = !give(piece);
            return !refused;
        });
    };
    FileWriteError error;
    if (options.replaceExisting ? ReplaceFileAsMade(targetPath, content, &error)
                                : CreateFileAsMade(targetPath, content, &error))
        return WriteImageResult::Success();
    // Cancelling may be what made `make` stop, so it is asked about before the error is
    // interpreted. A file that was completed counts as success even if the cancelling came
    // meanwhile.
    if (abort && abort->IsAborted())
        return WriteImageResult::Aborted();
    // `ECANCELED` without a refused piece means that the content failed to come, not the writing.
    return error.code == ECANCELED && !refused ? gaveUp : WriteFailure(targetPath, error);
}
