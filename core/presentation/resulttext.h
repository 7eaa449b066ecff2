// The texts made from the loaded table: the rows of the data list as shown,
// and the table as copied, tab-separated, which a spreadsheet reads as the
// values of the file rather than the rounded display.
#pragma once

#include "viewstate.h"

#include <QString>
#include <QStringList>

namespace ResultText {

// Row r (from 0) of the data list as shown: slot r + 1's energy and kerma
// factor under their display patterns; "" outside 0 to 116 or for an empty slot.
QString listRow(const ViewState& state, int row);
// A row as shown, then narrower forms of it with every digit kept, for a list
// too narrow for the row (three-digit exponents): without its leading blanks,
// then with one blank between the numbers.
QStringList listRowForms(const QString& row);

// The copied text. Fields are separated by tabs and every line ends with "\n".
// Numbers have the shortest digits that read back as the same double, with "."
// as the decimal point whatever the locale; an empty slot is an empty field.
QString number(const TableSlot& slot);
// "Energy (MeV)", tab, "Kerma factor (Gy m²)".
QString headings();
// Row r (from 0) as copied: slot r + 1 of the tables, no line end; "" outside 0 to 116.
QString row(const ViewState& state, int row);
// The title as its cell is copied: every control character (tab, line ends,
// NUL, ESC, DEL, C1, line and paragraph separators) made a blank, and an
// apostrophe before it when it starts, after blanks, with = + - or @ (also
// full-width), which a sheet would take as a formula.
QString titleCell(const QString& title);
// The title cell's line, the headings line, then rows 0 to rowCount - 1
// (bounded to 0 to 117).
QString table(const QString& title, const ViewState& state, int rowCount);

}
