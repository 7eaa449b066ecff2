// A material's elemental composition as the two composition parsers return it
// (a chemical formula, a list of mass fractions), and the error both report.
#pragma once

#include <QList>
#include <QString>

// One element of a composition. `weight` is the element's share by mass, not
// yet normalised: count × atomic weight for a formula, the fraction as written
// for a list of mass fractions. `position` is where the element first appears
// in the text (1-based, in characters), for messages of the later steps.
struct CompositionEntry {
    QString symbol;
    double weight = 0.0;
    int position = 0;
};

// Entries in the order the text names them (for a formula: order of first
// appearance), each element once.
struct Composition {
    QList<CompositionEntry> entries;

    // Σ weight, summed in entry order.
    double totalWeight() const;
    // weight / totalWeight() of each entry, in entry order.
    QList<double> massFractions() const;
};

// Neighbouring energies of the elemental table at which an element's factor
// is zero (or below), so that a material made of it has no positive factor there.
struct ZeroFactorRun {
    QString symbol;
    int points = 0; // how many energies
    double lowMeV = 0.0;
    double highMeV = 0.0;
};

// What is wrong with a composition's text, and where.
struct CompositionError {
    int position = 0; // 1-based character of the text where the fault is; 0 when it has none
    QString what; // e.g. "unknown element symbol \"Xx\""
    // When the computed factor is not positive at some energies: the runs of
    // energies where the elements' own factors are zero, in composition
    // order, for windows that word the message themselves.
    QList<ZeroFactorRun> zeroFactors = {};

    // "position 4: unknown element symbol "Xx"", or `what` alone without a position.
    QString message() const;
};

// Characters counted as a person counts them (a character outside the Basic
// Multilingual Plane counts once): the 1-based position of text[index].
int characterPosition(const QString& text, qsizetype index);

// A short piece of user text for a message: at most `limit` characters, with
// control characters shown as U+XXXX so that the message stays one plain line.
QString quotedForMessage(QStringView text, int limit = 24);
