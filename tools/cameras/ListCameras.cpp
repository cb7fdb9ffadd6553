// Writes the models that LibRaw decodes, one on each line, as their own metadata names them.

#include <QFile>
#include <QRegularExpression>

#include <libraw/libraw.h>

namespace {

/// "Sony ILCE-7M3 (A7 III)" and "Canon EOS 550D / Digital Rebel T2i / Kiss X4" each name several.
QStringList ModelsIn(QString entry)
{
    entry.remove(QRegularExpression(R"(^(Phase One|Konica Minolta|Digital Bolex|\S+)\s+)"));

    // Remarks in brackets name no camera.
    entry.remove(QRegularExpression(R"(\([^)]*(hack|only|DNG|format|mode)[^)]*\))"));

    QStringList models;
    for (const QString& name : entry.split(QRegularExpression(R"(\s/\s|[(),])"), Qt::SkipEmptyParts)) {
        const QString model = name.trimmed();
        models << model << QString(model).remove(QRegularExpression("^(Digital|EOS) "));

        // Some cameras write "E-M1MarkII" for "OM-D E-M1 Mark II".
        const QString bare = QString(model).remove(QRegularExpression(R"(^(OM-D|PEN|Lumix|FinePix) )"));
        models << bare << QString(bare).remove(' ');
    }
    return models;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList models;
    for (const char** entry = LibRaw::cameraList(); *entry; ++entry)
        models << ModelsIn(*entry);
    models.removeAll({});
    models.removeDuplicates();

    QFile output(argc == 2 ? argv[1] : "");
    return output.open(QIODevice::WriteOnly) && output.write(models.join('\n').toUtf8() + '\n') > 0 && output.flush()
               ? 0
               : 1;
}
