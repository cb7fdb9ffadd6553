/*
 * Picks font sizes from a table, by the program-wide size group and the role of the text, and
 * scales them to the primary screen. The style sheet rule and the label width build on `UIFont`,
 * so they follow a new group when next asked for.
 */
#include "UILib/widgets/theme/UIFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kGroupCount = 3;
constexpr int kRoleCount = 6;
// One row for a size group, one column for a `FontRole` by its number, so the columns must keep
// the order of that enum.
constexpr int kPointSizes[kGroupCount][kRoleCount] = {
    {36, 17, 14, 12, 12, 10},
    {40, 21, 18, 16, 16, 14},
    {44, 25, 22, 20, 20, 18},
};
constexpr double kDesignDotsPerInch = 72;
constexpr double kLabelAir = 1.15;

int g_sizeGroup = 0;

double ScreenPointsPerDesignPoint()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At 96 dots per inch the factor is 72 / 96 = 0.75: a design size of 12 becomes 9 points,
    // which is 12 pixels again.
    return screen ? kDesignDotsPerInch / qRound(screen->logicalDotsPerInchY()) : 1;
}

} // namespace

void SetUIFontSizeGroup(int group)
{
    if (group >= 0)
        g_sizeGroup = group;
}

QString UIFontFamily()
{
    return QStringLiteral("Lucida Grande");
}

QFont UIFont(QFont base, FontRole role)
{
    base.setFamily(UIFontFamily());
    const int column = static_cast<int>(role);
    if (g_sizeGroup < kGroupCount && column >= 0 && column < kRoleCount)
        base.setPointSizeF(kPointSizes[g_sizeGroup][column] * ScreenPointsPerDesignPoint());
    return base;
}

QString MakeFontStyleSheet(const QString& selector, FontRole role, const QString& extraRules)
{
    return QString("%1 { font-size:%2pt; %3}").arg(selector, QString::number(UIFont(role).pointSizeF()), extraRules);
}

int GetMaxTextWidth(const QStringList& texts)
{
    const QFontMetrics metrics(UIFont(FontRole::Normal));
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return static_cast<int>(widest * kLabelAir);
}
