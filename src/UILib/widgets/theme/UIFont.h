#pragma once

#include <QFont>
#include <QStringList>

/// What a text is for, from the largest size to the smallest.
enum class FontRole { Display = 0, Title = 1, Heading = 2, Label = 3, Normal = 4, Small = 5 };

/// Chooses the small (0), medium (1) or large (2) row of font sizes; a negative group is ignored.
void SetUIFontSizeGroup(int group);

QString UIFontFamily();

/// `base` in the interface's family and in the role's size. With an unknown group or role it keeps its size.
///
/// The sizes are meant for 72 points per inch and are converted for the screen, so that text and the layout's fixed
/// pixel widths agree on every desktop.
QFont UIFont(QFont base, FontRole role);
inline QFont UIFont(FontRole role)
{
    return UIFont(QFont(), role);
}

/// The style sheet rule that gives `selector` the role's font size, followed by `extraRules`.
QString MakeFontStyleSheet(const QString& selector, FontRole role, const QString& extraRules = {});

/// The width of a label column that holds any of `texts` in the normal font, with some air; 0 for none.
int GetMaxTextWidth(const QStringList& texts);
