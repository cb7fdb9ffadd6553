#pragma once

// What the readers and writers of this folder share.

#include "FrameworkLib/imageio/ImageIO2.h"

#include <functional>
#include <string_view>

/// Asks the tester, if there is one, at every `interval`th row of an image large enough to be worth cancelling.
inline bool ShouldStopAtRow(const AbortTester* abort, const IntRect& rect, int row, int interval = 100)
{
    constexpr std::int64_t kLargestUncancellable = 2'000'000;
    return abort && row % interval == 0 && rect.Area() > kLargestUncancellable && abort->IsAborted();
}

/// Cuts the image into bands of `bandHeight` rows and encodes them on all cores; the results are in order, top first.
/// Throws when `encode` throws for any band.
std::vector<QByteArray> EncodeBands(const OVImageBuffer& image, int bandHeight,
                                    const std::function<QByteArray(const OVImageBuffer& band)>& encode);

/// Touches every page of a fresh, large buffer on all cores. A decoder that fills it row by row on one thread then
/// finds its memory ready, instead of waiting at each page for the system to clear it. The contents become undefined.
void FaultInPages(OVImageBuffer& image);

/// Asks for huge pages under the whole 2 MiB pages of a large block that is about to be filled: one fault then
/// brings in 512 pages.
void AdviseHugePages(void* data, std::size_t size);

/// Gives the organisation the profile, if that can be used.
void AdoptProfile(PixelOrganization& organization, std::vector<unsigned char> bytes);

/// Turns the image by an Exif orientation of 3, 6 or 8, keeping depth, range and colour space. Others leave it alone.
void TurnUpright(OVImageBuffer& image, int orientation, int partCount);

/// Replaces the target by `pieces`, one after the other, unless the work was cancelled; only where nothing has its
/// name yet, unless `options` let it replace what is there.
WriteImageResult CommitImageFile(const QString& targetPath, std::initializer_list<std::string_view> pieces,
                                 const ImageWriteOptions& options, const AbortTester* abort);

/// Makes one piece of a file's content after another, giving each to `give` as soon as it is made; false where it
/// cannot go on, `give` having refused a piece or the content failing to come.
using ImageFileMaker = std::function<bool(const std::function<bool(std::string_view piece)>& give)>;

/// The same for a file whose content is handed over as `make` makes it. Where `make` gives up without `give` having
/// refused a piece, the result is `gaveUp`, and nothing is written.
WriteImageResult CommitImageFileAsMade(const QString& targetPath, const ImageFileMaker& make,
                                       const ImageWriteOptions& options, const AbortTester* abort,
                                       const WriteImageResult& gaveUp);
