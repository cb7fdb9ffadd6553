#pragma once

class DBManager;

/// Lets library items find the size of their files, and the JPEG reader find an item's orientation in `library`, which
/// outlives every reader. Called once at start-up.
void ConnectLibraryToFiles(const DBManager& library);
