/*
 * Works out where the client id and the waiting reports lie, for Analytics to write the reports
 * and ReportUploader to send them.
 */
#include "FrameworkLib/usage/ReportFiles.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"

#include <QDir>
#include <QRandomGenerator>

#include <limits>

QString ClientIdFile()
{
    return SystemAppSupportFolder() + '/' + CompanyName() + '/' + kClientIdFileName;
}

QString ReportsFolder()
{
    return UserAppSupportFolder() + '/' + ProductSubpath() + "/reports";
}

QStringList ListReportFiles(const QString& folder)
{
    // QDir would take the empty text for the current directory.
    if (folder.isEmpty())
        return {};

    // Stays empty when the folder does not exist.
    QStringList paths;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.txt"}, QDir::Files, QDir::Time))
        paths.append(file.absoluteFilePath());
    return paths;
}

// Draws numbers until one has no file yet. Nothing is created here, so the path is only known to
// be free at this moment.
QString UnusedReportPath(const QString& folder)
{
    QString path;
    do {
        const int number = QRandomGenerator::global()->bounded(std::numeric_limits<int>::max());
        path = folder + '/' + QString::number(number) + ".txt";
    } while (QFile::exists(path));
    return path;
}
