#pragma once

#include <QCoreApplication>
#include <QMap>

class Filter;
class QFileInfo;

/// Takes the user's presets, favourites and panel presets over from the previous major version. It only reads the old
/// folders and replaces no preset, so running it again adds just what is new.
class OlderPresetImport {
    // Its texts are the Preferences dialog's, from which the import runs.
    Q_DECLARE_TR_FUNCTIONS(PreferencesDialog)

public:
    explicit OlderPresetImport(const Filter& filter);

    /// True when anything was added. Afterwards the preferences say that the import has run.
    bool Run();

    /// Rich text, folder by folder. Empty after a first run that found nothing.
    const QString& Report() const { return m_report; }

private:
    /// The lines of one block of the report, as rich text with the names escaped.
    struct FileList {
        QString html;
        /// A file by its name up to the first dot, after a blank.
        void AddFile(const QFileInfo& file);
        /// A favourite by its key without the origin mark.
        void AddFavorite(const QString& key);
    };
    struct FolderResult {
        FileList succeeded;
        FileList failed;
    };
    /// From a preset's old file name to its new one.
    using Renames = QMap<QString, QString>;

    FolderResult ImportPreviousFilterSettings(const QString& legacyName) const;
    FolderResult ImportPreviousPanelPresets(const QString& folderName) const;
    QStringList ImportFavorites(const QString& legacyFolder, const Renames& renames) const;
    QList<QFileInfo> OlderFiles(const QString& folderName, const QStringList& patterns) const;
    void AppendImportReport(const QString& folderName, const FolderResult& result);

    const Filter& m_filter;
    const bool m_askedFor; ///< The first run is automatic.
    QString m_report;
    bool m_added = false;
};
