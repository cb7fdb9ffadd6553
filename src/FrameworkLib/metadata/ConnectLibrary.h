#pragma once

/// Lets library items find the size of their files, and the JPEG reader find an item's orientation. Called once at
/// start-up.
void ConnectLibraryToFiles();
