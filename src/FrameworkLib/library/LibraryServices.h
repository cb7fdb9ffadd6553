#pragma once

class DBManager;
class ItemDispatcher;
class OVThreadPool;

/// The library, the dispatcher that tells of its changes and the pool that runs background tasks: what a task that
/// fills the library from the disk is handed.
struct LibraryServices {
    DBManager& library;
    ItemDispatcher& notices;
    OVThreadPool& tasks;
};
