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

/// Whether a blank-separated word of `text` spells a number that is not finite ("nan", "-inf", "1e999"), as a colour
/// or a list of numbers may hold by mistake. Words that are no numbers at all ("RGB:") do not count.
bool HoldsNonFiniteNumber(const QString& text);
