#pragma once

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/usage/ReportFiles.h"
#include "support/Files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

inline constexpr char kTestClientId[] = "0b7f3c52-6d1e-4a90-9c11-5e2f8a7d4b63";

/// Moves the machine-wide folder to "share" in the test's home, and puts a client id there as the installer would.
inline void InstallClientId()
{
    OverrideSystemAppSupportFolder(HomePath("share"));
    WriteFile(ClientIdFile(), '{' + QByteArray(kTestClientId) + "}\n");
}

/// What the waiting reports hold under a section and key.
inline QStringList ReportedValues(const QString& section, const QString& key)
{
    QStringList values;
    for (const QString& path : ListReportFiles(ReportsFolder())) {
        const auto report = QJsonDocument::fromJson(QByteArray::fromBase64(ReadFile(path)));
        values += report["Session"]["entries"][section][key].toVariant().toStringList();
    }
    return values;
}
