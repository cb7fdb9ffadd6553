/*
 * Tries two diagonals of the button's rectangle as anchors, fitting each axis on its own, and
 * falls back to a corner of the screen area.
 */
#include "look/ui/overlays/PopupPlacement.h"

#include <optional>

namespace {

/// Along one axis: beginning at `from` if that fits, else ending at `to`.
std::optional<int> Fit(int length, int from, int to, int low, int high)
{
    if (from + length < high)
        return from;
    // With length 300, from 1700, to 1800, low 0 and high 1919, the end at 2000 is too far, so the
    // popup starts at 1500.
    return to - length > low ? std::optional(to - length) : std::nullopt;
}

} // namespace

QPoint PlacePopup(QSize size, const QRect& button, const QRect& available)
{
    for (const auto& [from, to] :
         {std::pair{button.bottomLeft(), button.topRight()}, {button.topRight(), button.bottomLeft()}}) {
        const auto x = Fit(size.width(), from.x(), to.x(), available.left(), available.right());
        const auto y = Fit(size.height(), from.y(), to.y(), available.top(), available.bottom());
        if (x && y)
            return {*x, *y};
    }
    return available.bottomRight() - QPoint(size.width(), size.height());
}
