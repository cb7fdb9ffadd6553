#pragma once

#include <QStringList>

#include <functional>

// Copying the user's presets and textures to another user folder. The old folder is only read.

enum class ReplaceAnswer { Stop, Skip, Replace, ReplaceAll };

/// Asked with the name of a file that the new folder already has.
using ReplaceQuestion = std::function<ReplaceAnswer(const QString& fileName)>;

/// The user folder may move when both are empty.
struct RelocationFailures {
    QString folder;    ///< The new product folder, if it or one below it could not be made. Nothing was copied then.
    QStringList files; ///< Those that could not be copied; what stood in their place is intact.
};

/// Copies the product folder of one location into that of the other, without hidden files and usage reports.
RelocationFailures CopyUserContent(const QString& oldLocation, const QString& newLocation, const ReplaceQuestion& ask);

bool IsFavoritesFile(const QString& fileName);

/// The location that a chosen folder stands for: the one that holds the maker's folder, if the choice lies in that.
QString UserFolderForChoice(const QString& chosen);
