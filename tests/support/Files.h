#pragma once

#include <QByteArray>
#include <QString>

/// A path in this test's own, initially empty, home folder.
QString HomePath(const QString& relativePath);

/// A path in the build folder, such as "bin/velumine".
QString BuildPath(const QString& relativePath);

/// Writes a file, making its folders, and returns its path. A failure fails the test.
QString WriteFile(const QString& path, const QByteArray& bytes);

/// The whole file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
