#pragma once

#include <QProxyStyle>

/// The application's style under its style sheet: Fusion, with combo box lists drawn by a delegate that honours the
/// sheet's item padding, so that their entries are as easy to hit as those of any other list.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle();

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};
