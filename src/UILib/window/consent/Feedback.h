#pragma once

class QUrl;
class QWidget;

/// Asks for the user's opinion and puts it into the usage report.
void AskForFeedback(QWidget* parent);

/// A mail to the maker's feedback mailbox, with its subject filled in.
QUrl FeedbackMailUrl();
