#pragma once

class ServerProxy;

/// Serves the application's requests while its window is up, until the user presses OK or Cancel there. A host with
/// widgets is blocked by a small modal window meanwhile, which sends the user back to the application.
void ShowWindowAndServeCallbacks(ServerProxy& link);

/// Take the window of ShowWindowAndServeCallbacks off the screen while the host shows one of its own, and back again.
/// Without such a window they do nothing.
void HideWindow();
void ShowWindow();
