#pragma once

class ServerProxy;

/// Serves the application's requests while its window is up, until the user presses OK or Cancel there. A host with
/// widgets is blocked by a small modal window meanwhile, which sends the user back to the application.
void ShowWindowAndServeCallbacks(ServerProxy& link);
