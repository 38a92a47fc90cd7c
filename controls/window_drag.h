#pragma once

class QWidget;

// Drags a frameless window with the mouse, as a press on a system title bar would. The window
// system moves it where it can; where it refuses (a bare X server without a window manager,
// the offscreen platform), the window follows the mouse itself until a button is released.
// Returns at once in both cases.
void dragWindow(QWidget *window);
