#pragma once

// A plug-in that means harm: it starts the program as its server, sends records that no plug-in would, stays a while
// and then dies without a word.

#include <QProcessEnvironment>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <random>
#include <vector>

/// One record as it goes onto the link: as many bytes as the peer chooses to send.
using RawRecord = std::vector<std::byte>;

/// The bad records that a test names.
enum class BadRecord { UnknownSelector, NameOutsideTheFolder, UnterminatedName, RandomBytes };

RawRecord MakeBadRecord(BadRecord kind, std::mt19937& random);

/// A few records of every kind a plug-in sends and some that it never would, in any order, with fields of any value.
std::vector<RawRecord> MakeRandomSequence(std::mt19937& random);

struct HostileRun {
    bool started = false; ///< The server answered the first ping.
    bool endedWhilePeerLived = false;
    bool ended = false;                       ///< Within the time allowed; it is killed otherwise.
    int exitCode = -1;                        ///< Or 128 + the signal that ended it.
    std::chrono::milliseconds afterRecords{}; ///< From the last record sent to the end, when that came first.
    std::chrono::milliseconds afterPeer{};    ///< From the peer's death to the server's end.
    QString errors;                           ///< What the server wrote on standard error.
    QStringList leftovers; ///< Link files and semaphores of either side that remain once both have ended.
};

/// Starts `program` as the server of a peer that sends `records`, lives on for `peerLife` (less if the server ends
/// first), and is then killed. The server has `patience` after that to end.
HostileRun RunHostilePeer(const QString& program, const std::vector<RawRecord>& records,
                          std::chrono::milliseconds peerLife, const QProcessEnvironment& environment,
                          std::chrono::milliseconds patience = std::chrono::seconds(60));
