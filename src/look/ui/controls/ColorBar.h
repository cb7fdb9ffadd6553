#pragma once

#include <QWidget>

/// A swatch that opens the colour dialog when the left button that was pressed on it is released, wherever.
class ColorBar : public QWidget {
    Q_OBJECT

public:
    explicit ColorBar(QWidget* parent = nullptr);

    /// Without a signal.
    void SetColor(const QColor& color);

signals:
    /// Every colour that the user tries in the dialog; at last the accepted one, or the one from before.
    void colorChanged(const QColor& color, bool accepted);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RunDialog();
    void Change(const QColor& color, bool accepted);

    QColor m_color;
    bool m_pressed = false;
    bool m_dialogOpen = false;
};
