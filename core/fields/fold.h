// The kerma factor averaged over a neutron field:
//   K̄ = ∫ k(E) φ(E) dE / ∫ φ(E) dE
// with k between tabulated points as KermaCurve interpolates it (the
// shape-preserving cubic in log E–log k), below the first tabulated energy extended as 1/v (k ∝ E^−1/2
// from the first point), and above the last tabulated energy not extended:
// that fluence is left out of both integrals and its share reported.
//
// Every integral is adaptive Gauss–Kronrod quadrature on ln E, piece by piece
// between tabulated energies (where the interpolant is smooth): over each
// segment for group spectra (flat per unit lethargy), in steps of the peak's
// width for the continuous forms; to well within 1e-4 relative.
#pragma once

#include "fluence.h"

#include "interpolation.h"

#include <QString>
#include <QVector>

#include <optional>
#include <variant>

struct FoldResult {
    double average = 0; // Gy m²
    double covered = 0; // share of the fluence at or below the last tabulated energy (what was averaged over)
    double above = 0; // share of the fluence above the last tabulated energy (left out); covered + above = 1
    double below = 0; // share of the fluence below the first tabulated energy (where k is extended as 1/v)
    // 1 sd of the average, when a per-energy sd was given: energies taken as
    // fully correlated, sd = ∫ σ(E) φ dE / ∫ φ dE (an upper bound).
    std::optional<double> sd;
};

struct FoldError {
    enum class Kind {
        AllAbove, // no fluence at or below the last tabulated energy
        KermaNotPositive, // a tabulated kerma factor the average needs is 0, negative or not finite
        SdMismatch, // the per-energy sd has not one finite value ≥ 0 per tabulated point
    };
    Kind kind = Kind::AllAbove;
    double last = 0; // the curve's last tabulated energy (AllAbove)
    int point = 0; // 1-based point at fault (KermaNotPositive, SdMismatch)
    QString message() const;
};

// `relativeSd`, when given, has one relative 1 sd per tabulated point of the
// curve (σ/k); between points σ/k runs linearly in ln E and σ = (σ/k) · k,
// so a constant relative sd stays that share of k everywhere.
std::variant<FoldResult, FoldError> fold(
    const KermaCurve& curve, const Spectrum& spectrum, const std::optional<QVector<double>>& relativeSd = std::nullopt);
