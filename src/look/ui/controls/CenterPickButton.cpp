/*
 * Lets the user pick a point on the screen, with the button standing for the default position. A
 * click starts a pointer capture, whose moves become provisional reports and whose release becomes
 * the last one.
 */
#include "look/ui/controls/CenterPickButton.h"

#include "UILib/widgets/theme/HiDpi.h"
#include "look/ui/controls/ViewAt.h"

CenterPickButton::CenterPickButton(QWidget* parent) : QToolButton(parent)
{
    setStyleSheet("QToolButton{ border: 0px;}");
    setIconSize({17, 17});
    setAutoRaise(true);
    SetPickingState(false);

    connect(this, &QToolButton::clicked, this, &CenterPickButton::GetPosition);
    connect(&m_capture, &PointerCapture::moved, this, [this](QPoint position) { OnPointer(position, false); });
    connect(&m_capture, &PointerCapture::released, this, [this](QPoint position) {
        SetPickingState(false);
        OnPointer(position, true);
    });
}

void CenterPickButton::GetPosition()
{
    SetPickingState(true);
    // The pointer is still on the button, so the default is the first provisional position.
    emit resetToDefaultPosition(false);
    m_capture.Begin(Qt::CrossCursor);
}

void CenterPickButton::SetPickingState(bool on)
{
    setIcon(on ? LoadStateIcon(":/icons/vignette_reset.png")
               : LoadStateIcon(":/icons/vignette_center.png", ":/icons/vignette_hover.png",
                               ":/icons/vignette_disabled.png"));
}

// Moves are reported everywhere, but the last position counts only on the button or over a
// graphics view; elsewhere the picking ends without a final report.
void CenterPickButton::OnPointer(QPoint position, bool final)
{
    if (rect().contains(mapFromGlobal(position)))
        emit resetToDefaultPosition(final);
    else if (!final || GraphicsViewAt(position))
        emit positionSelected(position, final);
}
