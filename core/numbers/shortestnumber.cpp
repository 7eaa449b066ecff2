#include "shortestnumber.h"

#include <QLocale>

QString shortestNumberText(double value)
{
    // QString::number always uses the C locale.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}
