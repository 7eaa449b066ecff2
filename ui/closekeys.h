// The keys that close a window of its own beside the main window: Escape and
// Ctrl+W, as its close button does.
#pragma once

class QAction;
class QWidget;

// Adds the keys to `window` (while it is active); they close it.
QAction* addCloseKeys(QWidget* window);
