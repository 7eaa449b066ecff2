// The viewer's own pictures: the window icon of all its windows and the small
// image beside the preview of the main window. Both are drawn, not loaded.
#pragma once

#include <QIcon>
#include <QPixmap>

// A yellow diamond with a dark outline and a black mark in its middle, 32 × 32.
QIcon fluvaneWindowIcon();
// An orange figure on a light grey ground, 32 × 32.
QPixmap fluvaneBadge();
