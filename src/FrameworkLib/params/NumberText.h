#pragma once

// Numbers as they come out of files. "nan" and "inf" are no numbers here: they would go straight into the renderer.

#include <QString>

#include <optional>

/// The decimal number that `text` spells, if it is finite even in single precision, in which the renderer works.
std::optional<double> ParseFiniteNumber(const QString& text);

/// `value` cut off towards zero, if an int can hold that.
std::optional<int> TruncateToInt(double value);

/// The whole part of the decimal number that `text` spells, if an int can hold it.
std::optional<int> ParseTruncatedInt(const QString& text);

/// Whether `value` stays finite in single precision.
bool FitsFloat(double value);
