/*
 * Builds the application's style sheet from two text files, a palette and a sheet with colour
 * placeholders. `LoadPalette` fills the shared `g_palette`, from which `LoadStyleSheet` and
 * `PaletteColor` read, so the palette has to be loaded before them.
 */
#include "UILib/widgets/theme/Theme.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SafeFile.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QApplication>

#include <map>

namespace {

std::map<QString, QString> g_palette;

/// An override that can be read counts even when it is empty.
QByteArray ReadStyleFile(const QString& name)
{
    const QString installed = SystemAppSupportFolder() + '/' + ProductSubpath() + "/styles/" + name;
    if (const auto bytes = ReadWholeFile(installed))
        return *bytes;
    return ReadWholeFile(":/styles/" + name).value_or(QByteArray());
}

} // namespace

void InitializeTheme()
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QFont::insertSubstitution(UIFontFamily(), "DejaVu Sans");
    // The size group must be set before `UIFont` is asked for the default font, whose size depends
    // on it.
    SetUIFontSizeGroup(Pref::FontSizeGroup.Get());
    QApplication::setFont(UIFont(FontRole::Normal));
    ApplyApplicationStyle();
}

void ApplyApplicationStyle()
{
    LoadPalette();
    qApp->setStyleSheet(LoadStyleSheet());
}

bool LoadPalette()
{
    const QByteArray bytes = ReadStyleFile("palette.txt");
    if (bytes.isEmpty())
        return false;

    g_palette.clear();
    for (const QString& line : QString::fromUtf8(bytes).remove('\r').split('\n')) {
        const QStringList parts = line.split(':');
        if (parts.size() != 2)
            continue;
        // "#202020:Back,Pane" stores that colour under both names. The first entry for a name
        // wins, and spaces are not trimmed, so they count as part of it.
        for (const QString& name : parts[1].split(','))
            g_palette.try_emplace(name, parts[0]);
    }
    return true;
}

QString PaletteColor(const QString& name)
{
    const auto entry = g_palette.find(name);
    return entry != g_palette.end() ? entry->second : QStringLiteral("#FF1493");
}

QString LoadStyleSheet()
{
    const QByteArray bytes = ReadStyleFile("gray.txt");
    if (bytes.isEmpty())
        return {};

    QString sheet = QString::fromUtf8(bytes).remove('\r') + QString("* { font-family: %1; } ").arg(UIFontFamily());
    // A placeholder whose name the palette lacks stays in the sheet as it is; the pink of
    // `PaletteColor` is not used here.
    for (const auto& [name, colour] : g_palette)
        sheet.replace('%' + name + '%', colour);
    return sheet;
}
