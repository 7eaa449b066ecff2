// Adaptive Gauss–Kronrod (7–15 points) for the spectra room: several
// integrals of one variable at once, each refined until its own error
// estimate is within tolerance.
#pragma once

#include <array>
#include <cmath>

namespace Quadrature {

inline constexpr std::array<double, 8> KronrodNodes { 0.991455371120812639206854697526329,
    0.949107912342758524526189684047851, 0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961, 0.207784955007898467600689403773245,
    0.0 };
inline constexpr std::array<double, 8> KronrodWeights { 0.022935322010529224963732008058970,
    0.063092092629978553290700663189204, 0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014, 0.204432940075298892414161999234649,
    0.209482141084727828012999174891714 };
// The Gauss weights of nodes 1, 3, 5 and 7 (the centre).
inline constexpr std::array<double, 4> GaussWeights { 0.129484966168869693270611432679082,
    0.279705391489276667901467771423780, 0.381830050505118944950369775488975, 0.417959183673469387755102040816327 };

template <size_t N> using Values = std::array<double, N>;

// One 15-point rule on [a, b]: the Kronrod estimate, and |Kronrod − Gauss| per value.
template <size_t N, class F> void rule(const F& f, double a, double b, Values<N>& sum, Values<N>& error)
{
    const double centre = 0.5 * (a + b), half = 0.5 * (b - a);
    Values<N> kronrod {}, gauss {};
    const Values<N> mid = f(centre);
    for (size_t c = 0; c < N; ++c) {
        kronrod[c] = KronrodWeights[7] * mid[c];
        gauss[c] = GaussWeights[3] * mid[c];
    }
    for (size_t j = 0; j < 7; ++j) {
        const double dx = half * KronrodNodes[j];
        const Values<N> lo = f(centre - dx), hi = f(centre + dx);
        for (size_t c = 0; c < N; ++c) {
            kronrod[c] += KronrodWeights[j] * (lo[c] + hi[c]);
            if (j % 2 == 1)
                gauss[c] += GaussWeights[j / 2] * (lo[c] + hi[c]);
        }
    }
    for (size_t c = 0; c < N; ++c) {
        sum[c] = kronrod[c] * half;
        error[c] = std::fabs((kronrod[c] - gauss[c]) * half);
    }
}

// ∫ f over [a, b], bisecting until each value's error estimate is within
// relative · |value| + absolute[c] (or the interval is bisected `depth` times).
template <size_t N, class F>
Values<N> integrate(const F& f, double a, double b, double relative, const Values<N>& absolute, int depth = 30)
{
    Values<N> sum {}, error {};
    rule<N>(f, a, b, sum, error);
    bool good = true;
    for (size_t c = 0; c < N; ++c)
        good = good && error[c] <= relative * std::fabs(sum[c]) + absolute[c];
    if (good || depth == 0 || !(b - a > 0))
        return sum;
    const double m = 0.5 * (a + b);
    Values<N> half = absolute;
    for (double& h : half)
        h *= 0.5;
    const Values<N> left = integrate<N>(f, a, m, relative, half, depth - 1);
    const Values<N> right = integrate<N>(f, m, b, relative, half, depth - 1);
    for (size_t c = 0; c < N; ++c)
        sum[c] = left[c] + right[c];
    return sum;
}

}
