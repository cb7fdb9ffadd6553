#pragma once

class QFrame;
class QWidget;

/// A bare separator line.
QFrame* CreateLineFrame();

/// The line between the groups of a panel, with a little space below it.
QWidget* CreateHorizontalLine();
