#pragma once

class QWidget;

// Keeps a top-level window off the taskbar while leaving it an ordinary window (a tool window
// would also leave the taskbar, but window managers then keep it above the others). Call it
// before each show. Does nothing where the window system has no such hint.
void keepOffTaskbar(QWidget *window);
