#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

/// Why a file could not be replaced.
struct FileWriteError {
    int code = 0; ///< The system's error number; 0 when the write succeeded.
    QString text; ///< For a message: what failed, and why.

    /// The disk, or the user's share of it, has no room for the new content. Freeing space and trying again helps.
    bool IsDiskFull() const;
};

/// Gives the file at `path` the content `bytes`. The content is written to a temporary file beside it, flushed to the
/// disk, renamed over the file, and the folder flushed, so that a failure, a kill or a power cut at any moment leaves
/// either the old file or the new one, whole. The temporary file has no name while it is written where the file system
/// allows, and otherwise one that `RemoveInterruptedWrites` recognises; each first write into a folder removes those
/// that earlier, killed runs left there. A link of that name is replaced, and what it leads to is left alone; a file
/// keeps its permissions. The folder must exist. The disk starts storing large content while the rest is still being
/// written. True only when every byte is on the disk; otherwise `error`, if given, receives the
/// reason.
[[nodiscard]] bool ReplaceFile(const QString& path, const QByteArray& bytes, FileWriteError* error);
[[nodiscard]] bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

/// The same for content that lies in several pieces, or is too large for a byte array.
[[nodiscard]] bool ReplaceFileWithPieces(const QString& path, std::span<const std::string_view> pieces,
                                         FileWriteError* error);
[[nodiscard]] bool ReplaceFileWithPieces(const QString& path, std::span<const std::string_view> pieces,
                                         QString* error = nullptr);

/// Takes each piece of a file's content in turn; false once the file can take no more.
using ContentSink = std::function<bool(std::string_view piece)>;
/// Makes a file's content, giving it piece by piece to the sink as it is made; false where it could not be made whole.
using ContentMaker = std::function<bool(const ContentSink& give)>;

/// The same for content that is handed over while it is still being made, such as a picture that is still being
/// rendered. Content that `make` does not finish leaves the file as it was, as any failure does; `error` then has
/// the code ECANCELED.
[[nodiscard]] bool ReplaceFileAsMade(const QString& path, const ContentMaker& make, FileWriteError* error);

/// The same for a file that is to be new, as `CreateFileWithPieces`.
[[nodiscard]] bool CreateFileAsMade(const QString& path, const ContentMaker& make, FileWriteError* error);

/// The same for a file that is to be new: it fails, and changes nothing, where a file, folder or link has the name
/// already, also one that comes while the content is written.
[[nodiscard]] bool CreateFileWithPieces(const QString& path, std::span<const std::string_view> pieces,
                                        FileWriteError* error);

/// Whether anything has the name: a file, a folder, or a link, also one that leads nowhere.
bool IsNameTaken(const QString& path);

/// Whether `fileName` has the form of the temporary files that `ReplaceFile` names: ".<name>.velumine-XXXXXX".
/// Only tests call it.
bool IsInterruptedWriteName(const QString& fileName);

/// Removes from `folder` the temporary files of `ReplaceFile` that no running write holds any more, such as those of
/// a program killed while writing. Nothing else is touched. Returns how many were removed.
int RemoveInterruptedWrites(const QString& folder);

/// The same in `folder` and every folder below it, without following links.
int RemoveInterruptedWritesBelow(const QString& folder);

/// The whole content of a regular file; nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

/// Whether both paths lead to one existing file, through whatever links or letter case.
bool IsSameFile(const QString& first, const QString& second);
