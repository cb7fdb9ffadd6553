#pragma once

#include <QString>

class Analytics;

/// Adds to the usage report, section "FinalRender", the name of the colour space that an image being written is in, as
/// its writer named it. From any thread: the entry is made on the GUI thread, in the order of the calls, and only while
/// `recorder` records. The recorder outlives the application object.
void RecordInputColorSpace(Analytics& recorder, const QString& name);
