#pragma once

#include <QProxyStyle>

/// Makes tool buttons and combo boxes narrower, for crowded title rows.
class ToolBarStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        const int saved = type == CT_ToolButton ? 6 : type == CT_ComboBox ? 15 : 0;
        return QProxyStyle::sizeFromContents(type, option, contents, widget) - QSize(saved, 0);
    }
};
