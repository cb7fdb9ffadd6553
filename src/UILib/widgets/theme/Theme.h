#pragma once

// The application's look: one style sheet that names its colours from a palette file. Both are built in, and copies
// in "styles" of the machine-wide product folder take precedence. For the GUI thread only.

#include <QString>

/// Everything a program does for its look, once, after the application object exists and before any window: the font
/// in the size that the user chose, high-resolution pixmaps and `ApplyApplicationStyle`.
void InitializeTheme();

/// Reads the palette and the style sheet afresh and sets the completed sheet on the application, which takes every
/// colour of its interface from it.
void ApplyApplicationStyle();

/// Replaces the palette with the file's entries, "colour:NAME,NAME" on each line. With a missing or empty file it
/// returns false and keeps the palette.
bool LoadPalette();

/// The palette's text for a colour name; a loud pink for a name that it lacks.
QString PaletteColor(const QString& name);

/// The style sheet with the font rule appended and every "%NAME%" of the palette replaced; empty when its file is.
QString LoadStyleSheet();
