#!/usr/bin/env python3
"""Measures how well values between the grid points of the shipped tables are
known, for several ways of interpolating in log-log.

Usage: python3 scripts/interpolation-error.py           write the measured table
       python3 scripts/interpolation-error.py --check   regenerate it and compare it
              byte for byte with the committed one

Leave-one-out: every interior point of every table in Data-A/ and Data-B/ is
predicted from the table without it, by each method, and compared with the
value the table holds. The error is relative, in per cent, pooled over the
tables per energy band (the bands of the accuracy report). Removing a point
doubles the spacing there, so these errors overstate the error halfway between
the points of the full grid (about 4 times for straight segments, whose error
grows with the square of the spacing, about 16 times for the cubics).

Ringing: each method is drawn through all points of each table, at 16 steps
between every two neighbours from 0.29 MeV up (the resonance region of carbon,
nitrogen and oxygen); the overshoot is how far it leaves the range of those two
neighbours, relative to it, in per cent. A method that overshoots inside
resonance structure invents peaks and dips the table does not hold. (Below, a
smooth curve rightly dips under its points at a minimum, so it is not counted.)

Methods, all in (ln E, ln k): straight segments; Akima's cubic; the monotone
cubic Hermite interpolant (PCHIP, Fritsch-Carlson slopes); the natural cubic
spline; and Akima below the resonance region with the monotone cubic in it.

Output: scripts/derivation/interpolation-errors.tsv, and
scripts/derivation/interpolation-samples.tsv: values of the chosen method (Akima
below 0.29 MeV, the monotone cubic above) through all points of a few tables at
energies between their points, which the viewer's own interpolant is tested
against (tests/core/tst_interpolation.cpp), so that what is measured here is
what the program computes.
"""

import argparse
import math
import pathlib
import sys
import tempfile

import numpy as np
from scipy.interpolate import Akima1DInterpolator, CubicSpline, PchipInterpolator

REPO = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = "scripts/derivation/interpolation-errors.tsv"
SAMPLES = "scripts/derivation/interpolation-samples.tsv"
# Energies (MeV) between grid points where the viewer's values are checked: the
# epithermal minima of hydrogen (2.7 eV) and muscle (48 eV), and in every band a
# few more, on both sides of where the method changes (0.29 MeV) and inside the
# resonance structure of air.
SAMPLE_AT = [
    ("Data-B/Hydrogen", [3.0e-8, 5.0e-7, 2.7e-6, 1.5e-4, 0.05, 0.28, 0.30, 3.25, 20.25]),
    ("Data-A/Muscle", [4.0e-8, 4.8e-5, 2.5e-3, 0.213, 0.285, 0.295, 1.23, 14.25, 28.5]),
    ("Data-B/Air", [1.0e-7, 3.0e-5, 0.1, 0.56, 1.23, 5.55, 17.25]),
    ("Data-B/Water", [2.53e-8 * 1.2, 1.0e-3, 0.45, 2.23, 27.25]),
]
POINTS = 117
STEPS = 16  # samples between two neighbouring points for the overshoot

BANDS = [  # as AccuracyBands in core/mixtures/mixture.h; both ends belong
    ("0.0253 eV-1 eV", 2.53e-8, 1e-6),
    ("1 eV-10 keV", 1e-6, 1e-2),
    ("10 keV-1 MeV", 1e-2, 1.0),
    ("1-10 MeV", 1.0, 10.0),
    ("10-29 MeV", 10.0, 29.0),
]


# Carbon, nitrogen and oxygen have resonances from about 0.3 MeV up; the last
# grid point below that energy starts the resonance region.
RESONANCES_FROM_MEV = 0.29


def straight(x, y):
    return lambda at: np.interp(at, x, y)


def split(x, y):
    """Akima below the resonance region, the monotone cubic in it; both pass through
    the point where they meet, so the curve is continuous."""
    smooth, monotone = Akima1DInterpolator(x, y), PchipInterpolator(x, y)
    edge = math.log(RESONANCES_FROM_MEV) + 1e-9
    return lambda at: np.where(np.asarray(at) <= edge, smooth(at), monotone(at))


METHODS = [
    ("log-log straight", straight),
    ("Akima", lambda x, y: Akima1DInterpolator(x, y)),
    ("PCHIP", lambda x, y: PchipInterpolator(x, y)),
    ("natural spline", lambda x, y: CubicSpline(x, y, bc_type="natural")),
    ("Akima below 0.29 MeV, PCHIP above", split),
]


class MeasureError(Exception):
    pass


def band_of(energy):
    for index, (_, low, high) in enumerate(BANDS):
        if low * (1 - 1e-9) <= energy <= high * (1 + 1e-9):
            return index
    raise MeasureError(f"energy {energy} MeV lies outside every band")


def read_table(path):
    lines = path.read_bytes().decode("utf-8").split("\r\n")
    if lines[-1] != "" or len(lines) != POINTS + 3:
        raise MeasureError(f"{path}: expected {POINTS + 2} CR LF lines")
    pairs = [line.split(",") for line in lines[2:-1]]
    energies = np.array([float(e) for e, _ in pairs])
    kermas = np.array([float(k) for _, k in pairs])
    if not (np.all(kermas > 0) and np.all(np.diff(energies) > 0)):
        raise MeasureError(f"{path}: energies not rising or a kerma factor not positive")
    return energies, kermas


def measure(tables):
    """Per method and band: relative errors (%) with their table and energy, and the overshoot (%)."""
    results = []
    for name, make in METHODS:
        errors = [[] for _ in BANDS]
        overshoot = [(0.0, "-") for _ in BANDS]
        for table, (energies, kermas) in tables:
            x, y = np.log(energies), np.log(kermas)
            for j in range(1, len(x) - 1):
                keep = np.arange(len(x)) != j
                predicted = math.exp(float(make(x[keep], y[keep])(x[j])))
                errors[band_of(energies[j])].append((100.0 * (predicted / kermas[j] - 1.0), table, energies[j]))
            curve = make(x, y)
            for j in range(len(x) - 1):
                if energies[j] < RESONANCES_FROM_MEV:
                    continue
                at = np.linspace(x[j], x[j + 1], STEPS + 1)[1:-1]
                values = np.asarray(curve(at), dtype=float)
                low, high = min(y[j], y[j + 1]), max(y[j], y[j + 1])
                beyond = max(float(np.max(values)) - high, low - float(np.min(values)), 0.0)
                percent = 100.0 * (math.exp(beyond) - 1.0)
                band = band_of(math.sqrt(energies[j] * energies[j + 1]))
                if percent > overshoot[band][0]:
                    overshoot[band] = (percent, f"{table} {energies[j]:.2E}-{energies[j + 1]:.2E}")
        results.append((name, errors, overshoot))
    return results


def output_text(results, count):
    lines = [
        "# Leave-one-out interpolation errors of the shipped tables, by scripts/interpolation-error.py:",
        f"# every interior point of each of the {count} tables in Data-A/ and Data-B/ predicted from",
        "# its table without it; relative error in %, pooled per energy band. overshoot: how far the",
        "# curve through all points leaves the range of two neighbouring points (%), worst in the band,",
        f"# counted from {RESONANCES_FROM_MEV} MeV up (resonance structure; '-' where none is counted).",
        "# Removing a point doubles the spacing: between the points of the full grid the errors",
        "# are about 1/4 (straight segments) or 1/16 (cubics) of these.",
        "method\tband\tpoints\trms_pct\tmedian_abs_pct\tmax_abs_pct\tworst_at\tovershoot_pct\tovershoot_at",
    ]
    for name, errors, overshoot in results:
        for band, cells in enumerate(errors):
            values = np.array([e for e, _, _ in cells])
            worst = max(cells, key=lambda c: abs(c[0]))
            lines.append("\t".join([
                name, BANDS[band][0], str(len(cells)),
                f"{math.sqrt(float(np.mean(values ** 2))):.3f}",
                f"{float(np.median(np.abs(values))):.3f}",
                f"{abs(worst[0]):.2f}",
                f"{worst[1]} {worst[2]:.2E} ({worst[0]:+.2f})",
                f"{overshoot[band][0]:.2f}",
                overshoot[band][1],
            ]))
    return "\n".join(lines) + "\n"


def samples_text(tables):
    by_name = dict(tables)
    lines = [
        "# Values between grid points of the method the viewer uses (Akima in log-log up to 0.29 MeV,",
        "# the monotone cubic above), through all points of the table, by scripts/interpolation-error.py.",
        "table\tenergy_mev\tkerma_gy_m2",
    ]
    for table, energies_at in SAMPLE_AT:
        energies, kermas = by_name[table]
        curve = split(np.log(energies), np.log(kermas))
        for energy in energies_at:
            if energy in set(energies.tolist()) or not energies[0] < energy < energies[-1]:
                raise MeasureError(f"sample energy {energy} MeV of {table} is not between grid points")
            value = math.exp(float(curve(math.log(energy))))
            lines.append(f"{table}\t{energy!r}\t{value!r}")
    return "\n".join(lines) + "\n"


def write_atomically(target, text):
    with tempfile.NamedTemporaryFile("w", encoding="ascii", dir=target.parent, delete=False,
                                     prefix="." + target.name + ".") as f:
        f.write(text)
    pathlib.Path(f.name).chmod(0o644)
    pathlib.Path(f.name).replace(target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="regenerate and compare with the committed table")
    args = parser.parse_args()
    try:
        tables = []
        for folder in ("Data-A", "Data-B"):
            for path in sorted((REPO / folder).glob("*.csv")):
                tables.append((f"{folder}/{path.stem}", read_table(path)))
        if not tables:
            raise MeasureError("no table in Data-A/ or Data-B/")
        text = output_text(measure(tables), len(tables))
        outputs = [(OUTPUT, text), (SAMPLES, samples_text(tables))]
        for name, content in outputs:
            target = REPO / name
            if args.check:
                if not target.exists() or target.read_text(encoding="ascii") != content:
                    raise MeasureError(f"{name}: differs from what scripts/interpolation-error.py writes")
                print(f"{name} matches the measurement")
            else:
                write_atomically(target, content)
                print(f"wrote {name}")
        sys.stdout.write(text)
    except MeasureError as error:
        print(f"interpolation-error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
