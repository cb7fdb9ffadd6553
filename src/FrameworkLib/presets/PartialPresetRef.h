#pragma once

#include <QString>

/// The value of a panel's preset parameter: which panel preset the panel's values came from, and whether the user has
/// changed them since. Its text is the kind and the file's base name, as in "Factory: -8-Off". For the GUI thread.
class PartialPresetRef {
public:
    enum class Kind {
        Factory = 0,
        User = 1,
        CustomFactory = 2, ///< Started from a factory preset and changed.
        Custom = 3,        ///< Started from a user preset and changed, or from none.
    };

    /// "Custom: Custom": the values of no preset.
    explicit PartialPresetRef(QString folder = {}) : m_folder(std::move(folder)) {}

    /// `name` is taken in its file-name form.
    PartialPresetRef(Kind kind, QString folder, const QString& name);

    /// An unknown kind, or a name that would lead out of the panel's folder, gives the reference to no preset.
    static PartialPresetRef Parse(const QString& folder, const QString& text);
    QString ToString() const;

    Kind GetKind() const { return m_kind; }

    /// The reference after the user has edited the panel.
    PartialPresetRef Edited() const;

    /// Empty for a factory preset when no factory data is installed.
    QString FilePath() const;

    /// The name in the preset's file; "Custom" when there is no such preset of this panel.
    QString DisplayName() const;
    QString Category() const;

    /// Whether the panel's values are not exactly those of a readable preset.
    bool IsCustom() const;

    /// "Warm Glow", "Warm Glow*" after edits, or "Custom".
    QString DisplayText() const;

    /// The translated "Custom".
    static QString CustomName();

private:
    Kind m_kind = Kind::Custom;
    QString m_folder;
    QString m_name = "Custom";
};
