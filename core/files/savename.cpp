/*
 * Measures, cuts and completes file names, with the length limits applied to the UTF-8 size
 * because a QString's own size counts UTF-16 units.
 */
#include "savename.h"

#include "safesave.h"

#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace SaveName {

qsizetype bytes(const QString& name) { return name.toUtf8().size(); }

QString cutToBytes(const QString& name, qsizetype maxBytes)
{
    if (bytes(name) <= maxBytes)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype kept = 0, used = 0;
    // Adds whole graphemes until the next one would pass the limit, so a first grapheme that is
    // already too big leaves an empty name. toNextBoundary() gives -1 after the end.
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        used += bytes(name.mid(kept, at - kept));
        if (used > maxBytes)
            break;
        kept = at;
    }
    return name.left(kept);
}

QString withSuffix(const QString& typed, const QString& suffix)
{
    const QString ending = QLatin1Char('.') + suffix;
    // A bare ".pdf" has nothing before its ending, so it becomes ".pdf.pdf".
    if (typed.endsWith(ending, Qt::CaseInsensitive) && QFileInfo(typed).fileName().size() > ending.size())
        return typed;
    return typed + ending;
}

bool nameTooLong(const QString& path) { return bytes(QFileInfo(path).fileName()) > MaxFileNameBytes; }

bool isTaken(const QString& path) { return saveReplacesEntry(path); }

}
