#pragma once

/// File names are bytes, and need not be UTF-8: an old card's Latin-1 "f\xeates 2003" is as much a folder as any. Qt
/// reads names through the locale's codec, which turns a byte that is no UTF-8 into U+FFFD, and the file is lost.
/// This makes the locale's codec, where it is UTF-8, one that keeps each such byte as a code unit of its own
/// (U+DC80 to U+DCFF, which no UTF-8 text decodes to) and writes it back as the same byte, so that every name goes
/// through the program as the file system has it. To be called once, before the application object is made.
void KeepFileNamesAsBytes();
