#include "FrameworkLib/scan/SupportedNames.h"

#include "FrameworkLib/product/FileTypes.h"

#include <algorithm>

QStringList SupportedFileNames(const QDir& folder, QDir::SortFlags sort)
{
    static const QStringList suffixes = [] {
        QStringList dotted = GetSupportedExtensions();
        for (QString& suffix : dotted)
            suffix.prepend('.');
        return dotted;
    }();
    QStringList names = folder.entryList(QDir::Files, sort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) {
                                   return std::ranges::none_of(suffixes, [&](const QString& suffix) {
                                       return name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive);
                                   });
                               }),
                names.end());
    return names;
}
