#pragma once

class QString;
class QWidget;

enum class RelocationOutcome {
    Cancelled,
    Switched, ///< The new location is to be used.
    Reverted, ///< The content could not be copied, so the old location stays.
};

/// Asks whether the user's content is to follow to the new location, and copies it if so. Only the question about a
/// file that is there already is asked over `parent`; the others hold the whole application.
RelocationOutcome RelocateUserFolder(QWidget* parent, const QString& oldLocation, const QString& newLocation);
