#pragma once

#include <functional>

class QObject;

/// Has `handler` called from the event loop, for as long as `context` lives, when the process is asked to end
/// (interrupt, terminate, hang-up), so that it can end in order. Asking twice ends it at once. Call it once.
void HandleTerminationSignals(QObject* context, std::function<void(int signal)> handler);
