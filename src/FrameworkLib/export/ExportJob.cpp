#include "FrameworkLib/export/ExportJob.h"

#include "FrameworkLib/export/ExportFiles.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/product/IHostAdapter.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr int kMax8Bit = 255;
constexpr int kMax16Bit = 65535;
constexpr int kMaxHost16Bit = 32768;
constexpr int kMaxOfSource = -1;

int MaxValueForDepth(int bytesPerChannel, int max16Bit)
{
    return bytesPerChannel == 2 ? max16Bit : bytesPerChannel == 1 ? kMax8Bit : kMaxOfSource;
}

/// The box is turned to lie as the image does, so that one size serves portraits and landscapes alike.
QSize ExportBox(QSize image, const ImageWriteOptions& options)
{
    if (!options.enableResize)
        return image;
    QSize box(options.resizeWidth, options.resizeHeight);
    if ((image.height() < image.width()) != (box.height() < box.width()))
        box.transpose();
    return options.noEnlarge ? box.boundedTo(image) : box;
}

/// The colour space a file is rendered in. A stored choice that names none of the export's spaces is shown by the
/// export dialog as sRGB, and sRGB is what the file gets, with its profile; the choice itself is kept as it was stored.
ColorSpaceId TargetColorSpace(ColorSpaceId chosen)
{
    switch (chosen) {
    case ColorSpaceId::SRGB:
    case ColorSpaceId::AdobeRGB:
    case ColorSpaceId::ProPhotoRGB:
        return chosen;
    default:
        return ColorSpaceId::SRGB;
    }
}

} // namespace

ExportJobs JobsForOptions(const MediaList& items, const ImageWriteOptions& options)
{
    ExportJobs jobs;
    for (const MediaItemPtr& item : items) {
        const QString& path = item->Path();
        const bool raw = IsRawFileType(FileTypeOfPath(path));
        if (raw && !QFileInfo::exists(LongSidecarPath(path)))
            MetaDataIO::WriteMetadata(*item);

        const bool keepsFormat = options.fileType == FileType::Unknown && !raw;
        jobs.push_back({item, keepsFormat ? path : FindSidecar(path), ExportTargetPath(path, options)});
    }
    return jobs;
}

ExportJobs JobsInPlace(const MediaList& items)
{
    ExportJobs jobs;
    QSet<QString> files;
    for (const MediaItemPtr& item : items) {
        // A file that was imported twice would otherwise get the look on top of the look.
        const QString file = QFileInfo(item->Path()).canonicalFilePath();
        if (!file.isEmpty() && files.contains(file))
            continue;
        files.insert(file);
        jobs.push_back({item, item->Path(), item->Path()});
    }
    return jobs;
}

MediaCacheJob RenderRequestFor(const ExportJob& job, QSize imageSize, ImageWriteOptions& options)
{
    // A raw file that keeps its type becomes a TIFF in ProPhoto RGB, and so do the later files of the export.
    if (KeepsRawSource(job.item->Path(), options))
        options.colorSpace = ColorSpaceId::ProPhotoRGB;

    MediaCacheJob request;
    request.kind = JobKind::Export;
    request.render = true;
    request.size = ExportBox(imageSize, options);
    request.region = IntRect(0, 0, request.size.width(), request.size.height());
    if (options.colorSpace != kSourceColorSpace)
        request.colorSpace = TargetColorSpace(options.colorSpace);
    if (options.fileType != FileType::Unknown)
        request.maxOutputValue = MaxValueForDepth(options.bytesPerChannel, kMax16Bit);

    if (KeepsRawSource(job.item->Path(), options))
        request.maxOutputValue = kMax16Bit;

    const FileType targetType = FileTypeOfPath(job.target);
    if (targetType == FileType::Jpeg) {
        request.maxOutputValue = kMax8Bit;
        request.dropAlpha = true;
    } else if (targetType == FileType::HostImage && CurrentHostAdapter()) {
        request.maxOutputValue = MaxValueForDepth(CurrentHostAdapter()->GetHostBytesPerChannel(), kMaxHost16Bit);
    }
    return request;
}
