#pragma once

class QString;
class QWidget;

enum class RelocationOutcome {
    Cancelled,
    Switched, ///< The new location is to be used.
    Reverted, ///< The content could not be copied, so the old location stays.
};

/// Asks whether the user's content is to follow to the new location, and copies it if so.
RelocationOutcome RelocateUserFolder(QWidget* parent, const QString& oldLocation, const QString& newLocation);
