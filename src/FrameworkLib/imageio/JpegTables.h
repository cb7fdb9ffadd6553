#pragma once

// Whether the quantisation tables of a JPEG can be given to the encoder, and what quality they stand for.

#include <cstdio>
#include <optional>

#include <jpeglib.h>

/// Whether every table that a component of `jpeg`, whose header has been read, is quantised by holds only values that
/// 8-bit samples may be quantised by: 1 to 255. A decoder takes others, but the encoder would divide by a 0, or by a
/// value that has overflowed to one.
bool TablesFitEncoder(const jpeg_decompress_struct& jpeg);

/// The quality, 1 to 100, whose standard tables come closest to the table of `jpeg`'s first component, by the median
/// of the ratios of its entries to theirs. Nothing when that table has no entry to go by.
std::optional<int> QualityOfTables(const jpeg_decompress_struct& jpeg);
