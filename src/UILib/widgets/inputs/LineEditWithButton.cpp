/*
 * Keeps a small tool button inside a line edit: each change of the text sets or removes its icon,
 * and each resize moves it back to the right end.
 */
#include "UILib/widgets/inputs/LineEditWithButton.h"

#include "UILib/widgets/theme/HiDpi.h"

#include <QStyle>
#include <QToolButton>

LineEditWithButton::LineEditWithButton(QWidget* parent) : QLineEdit(parent), m_clearButton(new QToolButton(this))
{
    m_clearButton->setObjectName("ClearSearchButton");
    m_clearButton->setCursor(Qt::ArrowCursor);
    m_clearButton->setStyleSheet(
        "QToolButton#ClearSearchButton { border: none; padding: 0px; background: transparent; }");
    // Set before the padding is worked out, since the button's size hint depends on it.
    m_clearButton->setIconSize(QPixmap(":/icons/search.png").size());
    // Keeps the text from running under the button. With a frame of 2 and a button 16 wide, the
    // padding is 19 pixels, the same distance at which `resizeEvent` places the button.
    setStyleSheet(
        QString("QLineEdit { padding-right: %1px; } ").arg(FrameWidth() + m_clearButton->sizeHint().width() + 1));

    connect(m_clearButton, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &LineEditWithButton::updateCloseButton);
}

int LineEditWithButton::FrameWidth() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void LineEditWithButton::updateCloseButton(const QString& text)
{
    m_clearButton->setIcon(text.isEmpty() ? QIcon() : LoadStateIcon(":/icons/clear.png"));
}

void LineEditWithButton::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const QSize button = m_clearButton->sizeHint();
    m_clearButton->move(width() - 1 - FrameWidth() - button.width(), (height() - button.height()) / 2 - 1);
}
