/*
 * Chooses the reader or writer for an image from a table of factories keyed by file type, which
 * start-up code can change through registration. Both creation functions end in the same lookup,
 * except that Qt resources bypass the table. Also holds the fallback for writers that cannot take
 * rows as they come.
 */
#include "FrameworkLib/imageio/ImageIO2.h"

#include "FrameworkLib/imageio/JpegImageIO2.h"
#include "FrameworkLib/imageio/QImageIO2.h"
#include "FrameworkLib/imageio/RowsInProgress.h"
#include "FrameworkLib/imageio/TiffImageIO2.h"

#include <map>
#include <utility>

namespace {

/// Stands for the host image in a run without an image editor.
class MissingHostImageIO2 final : public ImageIO2 {
public:
    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>&, int, int, int, const AbortTester*, bool) override
    {
        return kNoHost;
    }
    ReadImageResult ReadMaskScaled(std::shared_ptr<OVImageBuffer>&, int, int, int, const AbortTester*) override
    {
        return kNoHost;
    }
    ReadImageResult ReadImageSize(Vector2<int>&, bool) override { return kNoHost; }

private:
    static constexpr ReadImageResult kNoHost = ReadImageResult::Failure(ReadFailReason::ReadError);
};

JpegImageIO2::OrientationLookup& LibraryOrientationLookup()
{
    static JpegImageIO2::OrientationLookup lookup;
    return lookup;
}

std::map<FileType, ImageIO2Factory>& Factories()
{
    // Built on first use, so a registration during static initialisation finds the built-in
    // entries already there and is not overwritten by them.
    static std::map<FileType, ImageIO2Factory> factories{
        {FileType::Jpeg,
         [](const QString& path) { return std::make_shared<JpegImageIO2>(path, LibraryOrientationLookup()); }},
        {FileType::Tiff, [](const QString& path) { return std::make_shared<TiffImageIO2>(path); }},
        {FileType::Png, [](const QString& path) { return std::make_shared<QImageIO2>(path); }},
        {FileType::HostImage, [](const QString&) { return std::make_shared<MissingHostImageIO2>(); }},
    };
    return factories;
}

std::shared_ptr<ImageIO2> Create(FileType type, const QString& path)
{
    const auto entry = Factories().find(type);
    // An empty factory may be registered, and calling it would throw, so it counts as no entry.
    return entry != Factories().end() && entry->second ? entry->second(path) : nullptr;
}

} // namespace

std::shared_ptr<ImageIO2> CreateImageIO2ForPath(const QString& path)
{
    // The prefix decides before the extension does: ":/a.tif" goes to Qt's reader, not the TIFF
    // one.
    return path.startsWith(":/") ? std::make_shared<QImageIO2>(path) : Create(FileTypeOfPath(path), path);
}

std::shared_ptr<ImageIO2> CreateImageIO2ForType(FileType type)
{
    return Create(type, {});
}

ImageIO2Factory RegisterImageIO2(FileType type, ImageIO2Factory factory)
{
    // For a type without an entry the index operator first inserts an empty factory, which is then
    // what the caller gets back.
    return std::exchange(Factories()[type], std::move(factory));
}

void SetLibraryOrientationLookup(std::function<int(const QString& path)> lookup)
{
    LibraryOrientationLookup() = std::move(lookup);
}

WriteImageResult ImageIO2::WriteImageAsRowsCome(RowsInProgress& rows, const QString& targetPath,
                                                const QString& sourcePath, const AbortTester* abort)
{
    const std::shared_ptr<const OVImageBuffer> image = rows.WaitForEnd(abort);
    // A null picture does not say why the render ended, so only the caller's tester can tell a
    // cancellation from a failure. Without a tester it counts as a failure.
    if (!image)
        return abort && abort->IsAborted() ? WriteImageResult::Aborted() : WriteImageResult::Failure();
    return WriteImage(*image, targetPath, sourcePath, abort);
}
