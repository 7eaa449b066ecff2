// The core layer words its refusals in English, as the command line prints
// them. The windows show them in the interface language: each known message
// is matched against its English pattern and worded again from the pattern's
// translation, with the same values. A message that matches no pattern, or
// values that are themselves messages, are worded as far as they are known;
// the rest is shown as it is.
#pragma once

#include "kermatablefile.h"
#include "safesave.h"

#include <QCoreApplication>
#include <QString>

class MessageWording {
    Q_DECLARE_TR_FUNCTIONS(MessageWording)

public:
    // A message of the composition parsers, the mixture, the title and
    // density checks, or a table read: in the interface language.
    static QString worded(const QString& message);
    // A table refusal: the file, the line where known, then what is wrong.
    static QString tableError(const TableReadError& error);
    // A failed save: a sentence that says which step failed, then the
    // system's text (or the refusal, worded).
    static QString saveFailure(const SaveFailure& failure);
};
