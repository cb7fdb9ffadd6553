#pragma once

#include <QString>

/// Adds to the usage report, section "FinalRender", the name of the colour space that an image being written is in.
/// For a writer on any thread: the entry is made on the GUI thread, in the order in which writers ask, and only while
/// the recorder records.
void RecordInputColorSpace(const QString& name);
