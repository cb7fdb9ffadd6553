#pragma once

class QWidget;

/// The desktop window in which `widget` shows, even from inside a graphics scene as the docked panels are; null for
/// null. It is the parent for a dialog, which would otherwise be embedded in that scene too.
QWidget* TopLevelWindow(const QWidget* widget);
