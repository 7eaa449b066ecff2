// Centring a window with its frame. Before a window is first shown its frame
// does not exist yet, so it can be centred only by its client area; once the
// window manager has framed it, it is centred again by its frame, once. On a
// desktop without a window manager the frame never comes and the first
// placement stands.
#pragma once

class QWidget;

void centreWhenFramed(QWidget* window);
