#pragma once

#include "UILib/widgets/color/DominantComponentId.h"

#include <QFrame>

#include <memory>

/// The colour dialog's square field: across and up it sets the two components that are not dominant, for the dominant
/// value it was given. A double ring marks the current position.
class OVColorPicker : public QFrame {
    Q_OBJECT

public:
    explicit OVColorPicker(QWidget* parent = nullptr);
    ~OVColorPicker() override;

    /// 300 x 300 inside the frame.
    QSize sizeHint() const override;

signals:
    void newNonDominantValues(OVColorComponentValue first, OVColorComponentValue second);
    void needCurrentColor();

public slots:
    void setDominantColorComponent(DominantComponentId id);
    void setDominantValue(int value);
    void setCurrentColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Takes the values at a point relative to the contents' top left, held inside the contents.
    void SetFromPoint(QPoint point);
    QColor ColorAt(int x, int y, QSize size) const;
    void DropPixmap();

    std::unique_ptr<QPixmap> m_pixmap; ///< What the field painted last; null when out of date.
    int m_dominantValue = 100;         ///< A hue in degrees, 0..359; anything else 0..255.
    OVColorComponentValue m_first{0, 0};
    OVColorComponentValue m_second{1, 0};
    DominantComponentId m_dominant = DominantComponentId::Brightness;
};
