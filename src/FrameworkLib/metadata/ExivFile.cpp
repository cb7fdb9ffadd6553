#include "FrameworkLib/metadata/ExivFile.h"

#include "FrameworkLib/imageio/Exiv2Setup.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QFileInfo>
#include <QXmlStreamReader>

#include <exiv2/xmpsidecar.hpp>

namespace {

/// The library takes such a file for an empty one.
bool IsMalformedSidecar(const Exiv2::Image& image, const QString& path)
{
    if (image.imageType() != Exiv2::ImageType::xmp || !image.xmpData().empty())
        return false;
    QXmlStreamReader xml(ReadWholeFile(path).value_or(QByteArray()));
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError();
}

} // namespace

ExivFileRead OpenExivFile(const QString& path)
{
    // Absolute, or the library might take it for a web address or for standard input.
    const QFileInfo file(path);
    if (!file.isFile())
        return {};

    InitializeExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(QFile::encodeName(file.absoluteFilePath()).toStdString(), false).release());
        image->readMetadata();
        if (!image->good())
            return {nullptr, ExivReadOutcome::NotGood};
        if (IsMalformedSidecar(*image, path))
            return {nullptr, ExivReadOutcome::Malformed};
        return {std::move(image), ExivReadOutcome::Read};
    } catch (const std::exception&) {
        return {};
    }
}

std::unique_ptr<Exiv2::Image> ReadExivFile(const QString& path)
{
    return OpenExivFile(path).image;
}
