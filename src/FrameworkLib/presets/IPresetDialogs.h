#pragma once

#include "FrameworkLib/params/SettingHeader.h"

#include <QStringList>

#include <optional>

/// The questions and messages of the preset operations. All are modal.
class IPresetDialogs {
public:
    enum class Severity { Information, Warning, Critical };

    virtual ~IPresetDialogs() = default;

    /// Asks for a name, category and description; nothing when cancelled. An empty `title` leaves the dialog's own.
    virtual std::optional<SettingHeader> EditSettingDetails(const SettingHeader& proposal,
                                                            const QStringList& categories, const QString& title) = 0;

    /// Asks a question that is answered with Yes or No, in a box with a question mark unless it is a plain one.
    virtual bool Confirm(const QString& question, bool plain = false) = 0;

    /// Empty when cancelled.
    virtual QString ChooseFolder(const QString& startFolder) = 0;

    virtual void Tell(Severity severity, const QString& message) = 0;

    /// True when there is no file at `path`, or the user agrees to replace it. Saving and editing ask in a plain box.
    bool ConfirmReplace(const QString& path, const QString& displayName, bool plain = true);

    /// True when there is no file at `path` afterwards; otherwise the user has been told.
    bool RemoveFile(const QString& path);

    /// Passes `written` on, having told the user if it is false.
    bool CheckWritten(bool written);
};
