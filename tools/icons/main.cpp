// Renders every SVG below a folder to a plain and an "@2x" PNG, and lists them in a Qt resource collection.
// resources/README.md says how the drawings name and tint their pictures.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <iostream>
#include <stdexcept>

namespace {

/// One picture made from a drawing: its resource name and the colour that stands for "currentColor".
struct Variant {
    QString name;
    QString colour;
};

// Ends the whole run: main catches the exception, prints it and returns 1. The collection is
// written last, so it is not touched when a drawing fails, though pictures saved before stay.
[[noreturn]] void Fail(const QString& subject, const QString& reason)
{
    throw std::runtime_error((subject + ": " + reason).toStdString());
}

// A word that is no tint stands for itself: "accent" gives "#719cdb", while "#ff0000" passes
// through unchanged. Empty text is refused.
QString ColourOfTint(const QString& tint)
{
    static const QMap<QString, QString> kTints{
        {"normal", "#b8b8b8"}, {"active", "#ffffff"}, {"disabled", "#626262"}, {"accent", "#719cdb"}};
    const QString colour = kTints.value(tint, tint);
    if (!QColor::isValidColor(colour))
        Fail(tint, "neither a tint nor a colour");
    return colour;
}

QList<Variant> ReadVariants(const QByteArray& svg, const QString& defaultName)
{
    QXmlStreamReader reader(svg);
    reader.readNextStartElement();
    // The attribute is read from the root element. Simplifying turns line breaks and runs of
    // spaces into single spaces, so the split below yields no empty entries.
    const QString names = reader.attributes().value("data-names").toString().simplified();
    if (names.isEmpty())
        return {{defaultName, ColourOfTint("normal")}};

    QList<Variant> variants;
    // "open.png=accent shut.png=normal" makes two variants. An entry without "=" has an empty tint
    // and fails in ColourOfTint.
    for (const QString& entry : names.split(' '))
        variants.append({entry.section('=', 0, 0), ColourOfTint(entry.section('=', 1))});
    return variants;
}

QString DoubleResolutionName(QString name)
{
    const int dot = name.indexOf('.');
    return name.insert(dot < 0 ? name.size() : dot, "@2x");
}

QImage Render(QSvgRenderer& renderer, int scale)
{
    // The drawing is rendered afresh at each scale, not enlarged: a default size of 16 by 16 gives
    // 32 by 32 pixels at scale 2.
    QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show wherever the drawing leaves the
    // ground bare.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

/// Renders one drawing and adds the resource paths of its pictures to `paths`.
void RenderDrawing(const QFileInfo& source, const QDir& sourceRoot, const QDir& output, QStringList& paths)
{
    QFile file(source.filePath());
    if (!file.open(QIODevice::ReadOnly))
        Fail(file.fileName(), file.errorString());
    const QByteArray svg = file.readAll();
    // The output mirrors the folders of the source. For a drawing directly in the root this is
    // ".", which cleanPath takes out of the resource path again.
    const QString folder = sourceRoot.relativeFilePath(source.absolutePath());
    output.mkpath(folder);

    for (const Variant& variant : ReadVariants(svg, source.completeBaseName())) {
        // Replaces in a copy, so that the next variant still finds "currentColor" in the text.
        QSvgRenderer renderer(QByteArray(svg).replace("currentColor", variant.colour.toLatin1()));
        if (!renderer.isValid())
            Fail(file.fileName(), "not a valid drawing");
        for (const int scale : {1, 2}) {
            const QString name = scale == 1 ? variant.name : DoubleResolutionName(variant.name);
            const QString path = QDir::cleanPath(folder + '/' + name);
            // The list spans all drawings of the run, so this catches two drawings, or two entries
            // of one, that would overwrite each other's picture.
            if (paths.contains(path))
                Fail(file.fileName(), path + " is made by another drawing as well");
            // The format is named because a name taken from the drawing's file has no extension to
            // tell it by.
            if (!Render(renderer, scale).save(output.filePath(path), "PNG"))
                Fail(output.filePath(path), "cannot be written");
            paths.append(path);
        }
    }
}

void WriteCollection(const QString& fileName, const QStringList& paths)
{
    QString text = "<RCC><qresource prefix=\"/\">\n";
    // rcc looks for the files relative to the collection, so the paths hold only while it lies in
    // the output folder itself.
    for (const QString& path : paths)
        text += "<file>" + path.toHtmlEscaped() + "</file>\n";
    text += "</qresource></RCC>\n";

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        Fail(fileName, file.errorString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: render_icons <folder of drawings> <output folder>\n";
        return 2;
    }
    try {
        const QDir source(QFile::decodeName(argv[1]));
        const QDir output(QFile::decodeName(argv[2]));
        QStringList paths;
        for (QDirIterator drawings(source.path(), {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
             drawings.hasNext();)
            RenderDrawing(QFileInfo(drawings.next()), source, output, paths);
        // The iterator promises no order; sorting makes the same drawings give the same
        // collection.
        paths.sort();
        WriteCollection(output.filePath("images.qrc"), paths);
    } catch (const std::runtime_error& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
