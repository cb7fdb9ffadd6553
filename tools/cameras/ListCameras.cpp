// Writes the raw cameras that we develop, one model on each line, as the camera's own metadata names it and without
// its maker: the Canon EOS and PowerShot, Fujifilm X, Nikon D, 1 and Coolpix, Olympus OM-D and PEN and Sony ILCE
// models among those that the installed LibRaw decodes.

#include <QFile>
#include <QRegularExpression>

#include <libraw/libraw.h>

namespace {

/// A maker as LibRaw names it, and the models of it that we take.
struct Maker {
    QString name;
    QRegularExpression models;
};

const Maker kMakers[] = {
    {"Canon", QRegularExpression(R"(^(EOS|PowerShot)\b)")},
    {"FujiFilm", QRegularExpression(R"(^X)")},
    {"Nikon", QRegularExpression(R"(^(D\d|Df$|1 |Coolpix ))")},
    {"Olympus", QRegularExpression(R"(^(E-(M|P|PL|PM)\d|Pen-F$))")},
    {"Sony", QRegularExpression(R"(^ILCE-)")},
};

/// Decoded, but not among the cameras we support: made for the night sky, the D810A records far more of the deep red
/// than the D810 whose name it shares, and its pictures need a colour rendering of their own.
const QStringList kLeftOut{"D810A"};

/// The names of one LibRaw entry, such as "EOS 550D / Rebel T2i / Kiss X4" of the maker `maker`.
QStringList ModelsIn(const QString& maker, QString entry)
{
    // Remarks in brackets name no camera.
    entry.remove(QRegularExpression(R"(\s*\([^)]*(only|DNG|format|mode)[^)]*\)?)"));

    QStringList models;
    const QStringList names = entry.split(QRegularExpression(R"(\s/\s|[(),])"), Qt::SkipEmptyParts);
    for (QString name : names) {
        name = name.trimmed();
        if (name.isEmpty())
            continue;
        // A second name of a Canon is written with its family, as the camera writes it: "EOS Kiss X4".
        if (maker == "Canon" && !name.startsWith("EOS") && !name.startsWith("PowerShot"))
            name.prepend("EOS ");
        // "ILCE-3000 / 3500" is two models of one family.
        if (maker == "Sony" && QRegularExpression(R"(^\d+$)").match(name).hasMatch())
            name.prepend("ILCE-");
        // The camera writes its number, and a name such as "A7" is a word of other models too: a Sony's second name
        // stands with its number, "A7R (ILCE-7R)", which takes a model that holds both.
        if (maker == "Sony" && !name.startsWith("ILCE-") && !models.isEmpty())
            name += " (" + models.first() + ')';
        models << name;
        // Olympus cameras write "E-M1MarkII" for "E-M1 Mark II".
        if (maker == "Olympus")
            models << QString(name).remove(' ');
    }
    // The first X100 writes itself as a FinePix.
    if (maker == "FujiFilm" && models.contains("X100"))
        models << "FinePix X100";
    return models;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList models;
    for (const char** entry = LibRaw::cameraList(); *entry; ++entry) {
        const QString text = QString::fromUtf8(*entry);
        // A camera whose own firmware writes no raw file is not one of ours.
        if (text.contains("hack", Qt::CaseInsensitive))
            continue;
        for (const Maker& maker : kMakers) {
            if (!text.startsWith(maker.name + ' '))
                continue;
            const QString model = text.mid(maker.name.size() + 1);
            if (maker.models.match(model).hasMatch())
                models << ModelsIn(maker.name, model);
        }
    }
    for (const QString& model : kLeftOut)
        models.removeAll(model);
    models.removeDuplicates();

    QFile output(argc == 2 ? argv[1] : "");
    return output.open(QIODevice::WriteOnly) && output.write(models.join('\n').toUtf8() + '\n') > 0 && output.flush()
               ? 0
               : 1;
}
