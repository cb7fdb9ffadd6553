// write_presets <data folder> <product folder>: turns the sources of the factory presets into setting files.

#include "FrameworkLib/params/GeneralFilter.h"
#include "PresetWriter.h"
#include "look/filter/VelumineFilter.h"

#include <QCoreApplication>
#include <QLocale>

#include <iostream>

// Reads the panel sources and writes each one, then does the same for the looks, through a single
// PresetWriter that remembers the panels. The looks are read only once the panels are written, so
// a SourceError in them returns 1 after panel files have already been replaced.
int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program's own name counts as the first argument.
    if (arguments.size() != 3 || arguments[2].isEmpty()) {
        std::cerr << "usage: write_presets <data folder> <product folder>\n";
        return 2;
    }

    QLocale::setDefault(QLocale("en_US")); // The language of the sources.
    SetFilterFactory(CreateFilter);
    const OwnedGeneralFilter facade = MakeGeneralFilter();
    try {
        PresetWriter writer(arguments[2]);
        for (const PresetSource& panel : ReadPresetSources(arguments[1] + "/panels"))
            writer.WritePanel(panel);
        writer.WriteLooks(ReadPresetSources(arguments[1] + "/looks"));
    } catch (const SourceError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
