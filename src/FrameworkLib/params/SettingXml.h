#pragma once

// The XML form of setting text. Most callers want "SettingText.h" or "SettingFile.h".

#include "FrameworkLib/params/MediaParams.h"

#include <QByteArray>

class QXmlStreamAttributes;

/// The UTF-8 text of every value in `set`, which is meant to be a persistent copy.
QByteArray WriteSettingXml(const MediaParams& set, const QString& filterName);

/// Reads the text over the values in `set`. A value of the wrong form is skipped; a text that is not well formed or has
/// an unreadable key gives false and leaves the set empty and not valid.
bool ReadSettingXml(const QByteArray& bytes, MediaParams& set);

/// Adds the texts of one "lang" element to the set's language maps, unless it lacks a language or a name.
void ReadLanguageElement(const QXmlStreamAttributes& attributes, MediaParams& set);
