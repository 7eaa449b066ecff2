// printf-style formatting of one double in the C locale, whatever locale the
// process runs in (QCoreApplication sets the user's), so that files and
// messages carry "." as the decimal point and match what C and Python write.
#pragma once

#include <QByteArray>

QByteArray formatC(const char* format, double value);
