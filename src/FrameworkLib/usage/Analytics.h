#pragma once

#include <QMap>
#include <QStringList>

#include <memory>

class ReportUploader;

/// Collects anonymous usage reports and uploads them when the user allows it. For the GUI thread only.
///
/// Nothing is recorded without the client id that the installer writes, or after the user has declined. Nothing is
/// sent before the user has agreed, or without a configured endpoint.
///
/// The recorder opens at its first use, not at its making: that moment is the start time that every report of the run
/// carries, and a run that records nothing leaves no trace. So it can be handed to whoever may record long before.
class Analytics {
public:
    /// The application's recorder.
    static Analytics& instance();

    Analytics();
    ~Analytics();

    /// Whether entries will reach a report. Ask before working out a costly value.
    bool IsRecording();

    /// Appends `value` to those that are pending under the section and key.
    void recordEntry(const QString& section, const QString& key, const QString& value);

    /// Turns the pending entries into one report file.
    void writeReport();

    /// Starts uploading, if the user has agreed. Called whenever the main window opens.
    void startSession();

    /// Writes the last report and gives the uploads a few seconds to finish.
    void flushAtExit();

    /// Stops recording and sending for this run, and deletes what has not been sent.
    void disableAndClear();

private:
    /// Reads the client id and the consent, and readies the reports folder; once.
    void Open();
    QByteArray ReportText() const;

    bool m_opened = false;
    QMap<QString, QMap<QString, QStringList>> m_pending;
    QString m_clientId;
    QString m_reportsFolder; ///< Empty without a client id.
    qint64 m_startTime = 0;  ///< Milliseconds since 1970.
    bool m_recording = false;
    std::unique_ptr<ReportUploader> m_uploader;
};
