#pragma once

#include <QAbstractButton>

/// A swatch that opens the colour dialog.
class ColorBar : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColorBar(QWidget* parent = nullptr);

    /// Without a signal.
    void SetColor(const QColor& color);

signals:
    /// Every colour that the user tries in the dialog; at last the accepted one, or the one from before.
    void colorChanged(const QColor& color, bool accepted);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RunDialog();
    void Change(const QColor& color, bool accepted);

    QColor m_color;
};
