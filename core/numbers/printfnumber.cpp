/*
 * Switches the calling thread to a C locale around one snprintf call, then restores the locale it
 * had.
 */
#include "printfnumber.h"

#include <clocale>
#include <cstdio>

#include <locale.h>

QByteArray formatC(const char* format, double value)
{
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = ::uselocale(c);
    char buffer[512];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    ::uselocale(previous);
    if (length < 0)
        return {};
    // snprintf returns the untruncated length, so a 600-character result is cut to the 511
    // characters that fit.
    return QByteArray(buffer, length < int(sizeof buffer) ? length : int(sizeof buffer) - 1);
}
