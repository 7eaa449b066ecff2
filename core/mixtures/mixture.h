// The mixture rule: the kerma factor of a material is the mass-weighted sum of
// its elements' factors, k(E) = Σ (w_i / W) · k_i(E), with its stated accuracy
// from the elements' covariance, per energy band.
#pragma once

#include "composition.h"
#include "elementtable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <variant>
#include <vector>

// An energy band of the accuracy report; both ends belong to it.
struct EnergyBand {
    double lowMeV;
    double highMeV;
    const char* label; // e.g. "0.0253 eV – 1 eV"
};

inline constexpr std::array<EnergyBand, 5> AccuracyBands { {
    { 2.53e-8, 1e-6, "0.0253 eV – 1 eV" },
    { 1e-6, 1e-2, "1 eV – 10 keV" },
    { 1e-2, 1.0, "10 keV – 1 MeV" },
    { 1.0, 10.0, "1 – 10 MeV" },
    { 10.0, 29.0, "10 – 29 MeV" },
} };

// Above this share of the kerma, undetermined elements get a warning.
inline constexpr double UndeterminedShareLimit = 0.01;
// Above this stated 1 sd (relative) in a band, the table is rough there.
inline constexpr double RoughSdLimit = 0.10;

struct BandAccuracy {
    EnergyBand band {};
    double relativeSd = 0.0; // 1 sd, sqrt(fᵀ Σ f) / k, at the band's worst point
    double worstEnergy = 0.0; // MeV
    double undeterminedShare = 0.0; // largest share of the kerma from undetermined elements in the band
    double undeterminedEnergy = 0.0; // where that share is largest
    QStringList undetermined; // the undetermined elements of the material, in composition order

    bool warns() const { return undeterminedShare > UndeterminedShareLimit; }
    // "F, Na carry 1.7 % of the kerma at 2.53E-08 MeV; ...", empty when it does not warn.
    QString warning() const;
    bool sdTooLarge() const { return relativeSd > RoughSdLimit; }
    // Rough in this band: undetermined elements carry more than 1 % of the
    // kerma, or the stated 1 sd exceeds 10 %.
    bool rough() const { return warns() || sdTooLarge(); }
};

struct Mixture {
    QStringList symbols; // composition order
    QList<double> fractions; // normalised mass fractions, same order
    std::vector<double> energies; // MeV, the elemental table's energies
    std::vector<double> kermas; // Gy m²
    std::vector<double> relativeSds; // 1 sd per energy, sqrt(fᵀ Σ f) / k
    std::vector<BandAccuracy> bands; // one per AccuracyBands entry

    // A rough table: rough in any band. Its title says so (computedTitle).
    bool rough() const;
    // Why, one line per rough band: "1 eV – 10 keV: 1 sd 132.34 % at 3.60E-06 MeV;
    // F carries 3.2 % of the kerma at ...". Empty when the table is not rough.
    QStringList roughness() const;
};

// Refuses an element the table has no factor for (at its position in the
// composition's text), a composition of no mass, and a result that is not
// positive at some energy (a table must be): then the error names the
// elements whose own factors are zero there, with the energies
// (CompositionError::zeroFactors).
// The runs of CompositionError::zeroFactors gathered by element, in order:
// how many energies, and where ("2.53E-08 – 1.10E-07, 2.00E-06", in MeV).
struct ZeroFactorElement {
    QString symbol;
    int points = 0;
    QString energies;
};
QList<ZeroFactorElement> zeroFactorElements(const QList<ZeroFactorRun>& runs);

std::variant<Mixture, CompositionError> computeMixture(
    const Composition& composition, const ElementTable& table, const QStringList& undetermined);
