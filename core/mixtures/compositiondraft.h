// A table made from a composition, as the composition dialog sees it while the
// user types: the title, the density text and the composition text go in;
// out come what is wrong with each (and where), or the mixture with its mass
// fractions and accuracy, the title and name of the file, and its bytes.
#pragma once

#include "composition.h"
#include "elementtable.h"
#include "mixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The two ways of writing a composition. They never overlap: a chemical
// formula holds only letters, digits and parentheses, while a list of mass
// fractions always separates a symbol from its number (a blank or a colon) and
// usually writes decimal points. So the text alone tells which one it is.
enum class CompositionSyntax { Formula, MassFractions };

// Mass fractions when the trimmed text holds a blank, tab, line end, ",", ";",
// ":" or "."; a chemical formula otherwise.
CompositionSyntax detectCompositionSyntax(const QString& text);

// A decimal number in the C locale, the whole (trimmed) text: "1.05", "1e-3",
// ".5", "+2"; nothing for anything else, for "1,05" too.
std::optional<double> parseDecimalNumber(const QString& text);

struct CompositionDraft {
    // What is wrong, each with its own field; nothing when that field is fine.
    std::optional<QString> titleProblem;
    std::optional<QString> densityProblem;
    std::optional<CompositionError> compositionProblem; // position in the composition text
    // The element table could not be loaded (a build without it): nothing can be computed.
    std::optional<QString> tableProblem;

    CompositionSyntax syntax = CompositionSyntax::Formula;
    QString fileTitle; // the title line written, " (computed)" or, for a rough table, " (computed, rough)" appended
    QString fileName; // e.g. "Polycarbonate.csv"; empty while the title gives none
    double density = 0.0;
    std::optional<Mixture> mixture; // whenever the composition computes, even with other problems

    bool ready() const
    {
        return !titleProblem && !densityProblem && !compositionProblem && !tableProblem && mixture
            && !fileName.isEmpty();
    }
    // The file's bytes; empty unless ready().
    QByteArray fileBytes() const;
    // The bytes of its composition sidecar (tablesd.h); empty unless ready().
    QByteArray compositionBytes() const;
};

// Checks and computes everything. `table` nullptr: the table compiled into
// the program (tableProblem says when the build has none).
CompositionDraft draftComposition(const QString& title, const QString& densityText, const QString& compositionText,
    const ElementTable* table = nullptr, const QStringList& undetermined = undeterminedElements());

// The same, with the composition read in the syntax given rather than the one
// its text suggests: the command line names it (--formula, --fractions), and a
// blank in a formula is then an error at its position, not a list of fractions.
CompositionDraft draftComposition(const QString& title, const QString& densityText, const QString& compositionText,
    CompositionSyntax syntax, const ElementTable* table = nullptr,
    const QStringList& undetermined = undeterminedElements());

// The UTF-16 index in `text` of a 1-based character position as
// CompositionError counts it (a character outside the Basic Multilingual
// Plane counts once); text.size() for a position past the end.
qsizetype indexOfCharacterPosition(const QString& text, int position);
