#include "UILib/widgets/theme/Theme.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SafeFile.h"
#include "UILib/widgets/theme/ApplicationStyle.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QApplication>
#include <QPalette>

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

/// The colours of what a style sheet cannot reach: links, placeholders, and widgets that paint themselves.
QPalette WidgetPalette()
{
    constexpr std::pair<QPalette::ColorRole, const char*> kRoles[] = {
        {QPalette::WindowText, "TEXTCOLOR"}, {QPalette::Text, "COLOR19"},
        {QPalette::ButtonText, "COLOR19"},   {QPalette::Base, "COLOR2"},
        {QPalette::AlternateBase, "COLOR3"}, {QPalette::PlaceholderText, "COLOR16"},
        {QPalette::Highlight, "BLUE"},       {QPalette::HighlightedText, "TEXTBRIGHT"},
        {QPalette::Link, "COLOR25"},         {QPalette::LinkVisited, "COLOR25"},
        {QPalette::ToolTipBase, "COLOR1"},   {QPalette::ToolTipText, "COLOR19"},
    };
    QPalette palette(QColor(PaletteColor("COLOR8")), QColor(PaletteColor("COLOR5")));
    for (const auto& [role, name] : kRoles)
        palette.setColor(role, QColor(PaletteColor(name)));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(PaletteColor("COLOR14")));
    // Qt etches disabled text in this colour, which on dark grey reads as a smear.
    palette.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    return palette;
}

} // namespace

void InitializeTheme()
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setStyle(new ApplicationStyle);
    QFont::insertSubstitution(UIFontFamily(), "DejaVu Sans");
    SetUIFontSizeGroup(Pref::FontSizeGroup.Get());
    QApplication::setFont(UIFont(FontRole::Normal));
    ApplyApplicationStyle();
}

void ApplyApplicationStyle()
{
    if (LoadPalette())
        QApplication::setPalette(WidgetPalette());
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
    for (const auto& [name, colour] : g_palette)
        sheet.replace('%' + name + '%', colour);
    return sheet;
}
