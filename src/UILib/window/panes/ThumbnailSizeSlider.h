#pragma once

#include <QWidget>

class CustomSlider;

/// Chooses the size of the browser's thumbnails, and remembers where it was last dragged to.
class ThumbnailSizeSlider : public QWidget {
    Q_OBJECT

public:
    explicit ThumbnailSizeSlider(QWidget* parent = nullptr);

    /// 100..400 pixels.
    int ThumbnailSize() const;

    void StepUp();
    void StepDown();

signals:
    void ThumbnailSizeChanged(int pixels);

private:
    CustomSlider* m_slider;
};
