#include "FrameworkLib/metadata/ExivFile.h"

#include "FrameworkLib/imageio/Exiv2Setup.h"

#include <QFileInfo>

std::unique_ptr<Exiv2::Image> ReadExivFile(const QString& path)
{
    // Absolute, or the library might take it for a web address or for standard input.
    const QFileInfo file(path);
    if (!file.isFile())
        return nullptr;

    InitializeExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image(
            Exiv2::ImageFactory::open(QFile::encodeName(file.absoluteFilePath()).toStdString(), false).release());
        image->readMetadata();
        return image->good() ? std::move(image) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}
