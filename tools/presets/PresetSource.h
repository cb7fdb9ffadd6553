#pragma once

// The short form in which the factory presets are kept; "data/README.md" describes it.

#include "ovlib/system/FourCC.h"

#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

struct SourceError : std::runtime_error {
    SourceError(const QString& place, const QString& problem) : runtime_error((place + ": " + problem).toStdString()) {}
};

/// `name = value`.
struct SourceLine {
    QString place; ///< "file:line".
    QString name;
    QString value;

    /// The parameter whose display name is `parameterName`. Throws when there is none.
    FourCC KeyNamed(const QString& parameterName) const;
    FourCC Key() const { return KeyNamed(name); }

    /// The value in the type of its parameter. Throws when it has another form.
    QVariant ParameterValue() const;
};

/// `[name]` and the lines below it.
struct SourceSection {
    QString place;
    QString name;
    std::vector<SourceLine> lines;
};

struct PresetSource {
    QString baseName;
    std::vector<SourceLine> preamble; ///< The lines before the first section.
    std::vector<SourceSection> sections;
};

/// Every "*.txt" of a folder, by name. Throws at a line that cannot be read.
std::vector<PresetSource> ReadPresetSources(const QString& folder);
