#pragma once

#include "FrameworkLib/library/MetaDataFields.h"
#include "support/LookTest.h"

/// A `LookTest` in which the metadata fields of the media library are registered too, as the program registers them
/// at start-up. Link `library`.
class MediaLibraryTest : public LookTest {
protected:
    MediaLibraryTest() { RegisterImageBrowserFields(MetaDataFieldRegistry::Instance()); }
};
