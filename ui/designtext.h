// The texts of the windows' design tables in the interface language. A table
// keeps its Japanese text; it is looked up as the source text in the context
// of the window it belongs to (the window's object name: "Form1" ... "Form4"),
// so one translation file serves every window without touching the tables.
#pragma once

#include <QString>

class QWidget;

// `sourceUtf8` translated in the context of the window that holds `within`.
QString designText(const QWidget* within, const char* sourceUtf8);
// The same in a named context, for the window's own title before it has children.
QString designText(const char* context, const char* sourceUtf8);
