// Text from files, file names, paths and the user, shown as it is. Tooltips
// and message boxes take text that looks like markup as markup, and markup
// loads the images it names from the disk: such text is never given to them
// as it is.
#pragma once

#include <QMessageBox>
#include <QString>

// A tooltip that shows `text` literally, line ends and blanks included: the
// text escaped inside markup of its own. "" stays "" (no tooltip).
QString plainToolTip(const QString& text);

// A modal message box over `parent` whose text is shown literally; returns the button pressed.
QMessageBox::StandardButton plainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
