#pragma once

class QWidget;

/// Keys that belong to the main window, even while a value widget has the focus.
enum class WindowKeys {
    UndoRedo,   ///< Ctrl+Z and Ctrl+Y.
    NumberBox,  ///< Those, and the keys that zoom, step through images and show the unprocessed image.
    ChoiceList, ///< The digits and letters that are commands, which would otherwise search the list.
};

/// Makes `widget` leave `keys` to the window's shortcuts, and pass their presses on to its `generations`-th ancestor,
/// from where they travel up as usual.
void ForwardWindowKeys(QWidget* widget, WindowKeys keys, int generations);
