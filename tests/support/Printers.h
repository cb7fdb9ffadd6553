/*
 * Writes values as quoted text through PrintTo overloads, which GoogleTest finds by
 * argument-dependent lookup.
 */
#pragma once

// Lets GoogleTest show Qt values in its failure messages.

#include "ovlib/system/FourCC.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Shows the first 400 bytes only, which keeps long contents from flooding the log.
inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"' << bytes.left(400).toStdString() << '"';
}

inline void PrintTo(FourCC code, std::ostream* out)
{
    *out << '\'' << code.ToString().toStdString() << '\'';
}
