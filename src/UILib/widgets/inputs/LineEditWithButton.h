#pragma once

#include <QLineEdit>

class QToolButton;

/// A search field; while it holds text, a button at its right end clears it.
class LineEditWithButton : public QLineEdit {
    Q_OBJECT

public:
    explicit LineEditWithButton(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCloseButton(const QString& text);
    int FrameWidth() const;

    QToolButton* m_clearButton;
};
