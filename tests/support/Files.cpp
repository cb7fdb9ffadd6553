/*
 * Resolves paths for tests and reads or writes whole files in one call.
 */
#include "support/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

QString HomePath(const QString& relativePath)
{
    return QDir::home().filePath(relativePath);
}

QString BuildPath(const QString& relativePath)
{
    // With the test program in /build/tests, "bin/velumine" becomes /build/tests/../bin/velumine
    // and then /build/bin/velumine.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" + relativePath);
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // The check does not end the test, so the path is returned even after a failure.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
