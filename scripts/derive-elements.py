#!/usr/bin/env python3
"""Unfolds elemental kerma factors from the shipped tissue tables and computes
the tissue-substitute tables from them.

Usage: python3 scripts/derive-elements.py           write the outputs
       python3 scripts/derive-elements.py --check   regenerate into a scratch
              folder, compare byte for byte with the committed outputs, run the
              leave-one-out validation and check it against its bounds

Kerma is additive by mass, k_material = sum_i w_i k_i, and each shipped tissue
table is such a sum over its composition. At every energy of the grid the
elemental factors k_i are the maximum-a-posteriori estimate from all fitted
tables at once (13 tissues, air, hydrogen): bounded least squares (k_i >= 0),
each table's noise its 3-significant-figure rounding, physics priors below
10 keV, a weak generic prior for the elements the tables do not fix, and one
robust pass that widens the noise of points whose pull exceeds 4. The
covariance is the inverse Hessian, scaled per energy band so that the
leave-one-out z-scores of the tissue tables have an rms of 1.

Inputs: the tables named in scripts/derivation/compositions.tsv, and
scripts/derivation/physics.tsv. Outputs: core/mixtures/elements/ (the elemental table,
its covariance, the undetermined elements) and the substitute tables in
Data-B/. Nothing is written unless every output has been computed and checked;
each file is written to a temporary name in its folder and then renamed.
"""

import argparse
import math
import os
import pathlib
import sys
import tempfile

import numpy as np
from scipy.optimize import brentq, lsq_linear

REPO = pathlib.Path(__file__).resolve().parent.parent
DERIVATION = REPO / "scripts" / "derivation"
ELEMENTS_DIR = "core/mixtures/elements"
POINTS = 117

# Element order of the output columns.
ELEMENTS = ["H", "C", "N", "O", "Na", "Mg", "P", "S", "Cl", "K", "Ca", "Fe", "Ar", "F", "Si", "Ti"]
# Elements the tables fix above 10 keV; every other one gets the generic prior there.
MAJOR = ("H", "C", "N", "O")

# Method parameters (see DATA-SOURCES.md, "Computed tables").
PHYSICS_BELOW_MEV = 1.0e-2      # physics priors at energies below 10 keV
CNO_PRIOR_UNTIL_MEV = 0.3       # C, N, O keep a widening physics prior up to 0.3 MeV ...
CNO_PRIOR_TOL_AT_END = 0.20     # ... whose tolerance grows (log-linearly in E) to 20 %
GENERIC_FRACTION = 0.5          # generic prior above 10 keV: 0.5 k_O ...
GENERIC_TOL = 1.0               # ... +- 100 %
ROBUST_PULL = 4.0               # points with |pull| > 4 get their sd widened to pull 4
COMPOSITION_SUM_TOL = 0.005     # mass fractions must sum to 1 within this

AVOGADRO = 6.02214076e23        # 1/mol
MEV_J = 1.602176634e-13         # J per MeV
BARN_M2 = 1.0e-28
AMU_MEV = 931.494               # atomic mass unit, MeV/c^2
E0_MEV = 2.53e-8                # 0.0253 eV, reference of the 1/v cross sections

BANDS = [  # name, lowest, highest energy in MeV (inclusive)
    ("0.0253 eV-1 eV", 0.0, 1.0e-6),
    ("1 eV-10 keV", 1.0e-6, 1.0e-2),
    ("10 keV-1 MeV", 1.0e-2, 1.0),
    ("1-10 MeV", 1.0, 10.0),
    ("10-29 MeV", 10.0, 30.0),
]

# Leave-one-out bounds (relative error in %, rms and max per band), set from the
# measured figures with a small margin. Groups: the soft tissues, spongiosa
# (7 % Ca, 40 % C), cortical bone, and air (its 75 % nitrogen lies far outside
# the tissues' 1-4 %, so air predicted without air is an extrapolation).
LOO_GROUPS = {
    "soft tissues": ["Muscle", "Adipose", "Blood", "GI-tract", "Lung", "Lymph", "Cartilage",
                     "Skin", "Testis", "Bladder", "Soft-tissue"],
    "spongiosa": ["Spongiosa"],
    "cortical bone": ["Bone-cortical"],
    "air": ["Air"],
}
LOO_BOUNDS = {  # group -> [(rms %, max %) per band]
    "soft tissues": [(0.19, 0.50), (0.25, 1.2), (0.19, 0.60), (0.11, 0.42), (0.085, 0.37)],
    "spongiosa": [(0.18, 0.33), (0.19, 0.40), (0.26, 0.63), (0.14, 0.37), (0.085, 0.14)],
    "cortical bone": [(0.30, 0.40), (0.92, 2.3), (1.4, 3.2), (0.85, 2.6), (0.44, 0.73)],
    "air": [(0.13, 0.28), (6.4, 21), (58, 130), (28, 130), (3.2, 7.2)],
}
# Adipose predicted from the tables with at most 20 % carbon: rms % per band.
LEVER_BOUND = [0.21, 0.20, 0.40, 0.31, 0.16]
# Mended points of the fitted tables enter with the sd of their estimate, not
# with the rounding of the digits written: (table, energy) -> relative sd.
MENDED_SD = {("Hydrogen", "1.85E-01"): 0.004}
# Smoothness: below this energy neither carbon nor oxygen has a known resonance,
# so each unfolded point lies within SMOOTH_MAX_Z sd of the log-log line through
# its two neighbours (less the physics prior's own curvature there).
SMOOTH_ELEMENTS = ("C", "O")
SMOOTH_BELOW_MEV = 0.3
SMOOTH_MAX_Z = 3.0


class DerivationError(Exception):
    pass


def band_of(energy):
    for index, (_, low, high) in enumerate(BANDS):
        if low < energy <= high or (index == 0 and energy <= high):
            return index
    raise DerivationError(f"energy {energy} MeV lies outside every band")


# ---------------------------------------------------------------- inputs

def read_tsv(path):
    """Rows of a tab-separated file with '#' comment lines, as (line number, dict)."""
    rows, header = [], None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if header is None:
            header = fields
            continue
        if len(fields) != len(header):
            raise DerivationError(f"{path.name} line {number}: {len(fields)} fields, expected {len(header)}")
        rows.append((number, dict(zip(header, fields))))
    return rows


def read_compositions(path):
    materials = []
    for number, row in read_tsv(path):
        name = row["name"]
        where = f"{path.name} line {number}, material {name}"
        if row["role"] not in ("tissue", "reference", "substitute"):
            raise DerivationError(f"{where}: unknown role {row['role']!r}")
        composition = []
        for item in row["composition"].split(";"):
            symbol, _, fraction = item.partition(":")
            try:
                value = float(fraction)
            except ValueError:
                raise DerivationError(f"{where}, element {symbol}: mass fraction {fraction!r} is not a number")
            if symbol not in ELEMENTS:
                raise DerivationError(f"{where}, element {symbol}: no elemental factor for this element")
            if not value > 0:
                raise DerivationError(f"{where}, element {symbol}: mass fraction {fraction} is not positive")
            if any(symbol == s for s, _ in composition):
                raise DerivationError(f"{where}, element {symbol}: listed twice")
            composition.append((symbol, value))
        total = 0.0
        for _, value in composition:
            total += value
        if abs(total - 1.0) > COMPOSITION_SUM_TOL:
            raise DerivationError(f"{where}: mass fractions sum to {total:.6f}, not 1 within {COMPOSITION_SUM_TOL}")
        try:
            density = float(row["density"])
        except ValueError:
            raise DerivationError(f"{where}: density {row['density']!r} is not a number")
        if row["role"] == "substitute" and not (density > 0 and math.isfinite(density)):
            raise DerivationError(f"{where}: density {row['density']} is not positive")
        materials.append(dict(row, composition=composition, total=total, density_value=density, line=number))
    names = [m["name"] for m in materials]
    if len(set(names)) != len(names):
        raise DerivationError(f"{path.name}: a material name is listed twice")
    return materials


def read_physics(path):
    physics = {}
    for number, row in read_tsv(path):
        symbol = row["element"]
        if symbol not in ELEMENTS:
            raise DerivationError(f"{path.name} line {number}: element {symbol} is not one of {' '.join(ELEMENTS)}")
        physics[symbol] = row
    missing = [s for s in ELEMENTS if s not in physics]
    if missing:
        raise DerivationError(f"{path.name}: no physics row for {' '.join(missing)}")
    return physics


def rounding_sd(text):
    """sd of a value rounded to the digits it is written with: half a unit of
    the last digit over sqrt(3) (uniform rounding error)."""
    mantissa, _, exponent = text.upper().partition("E")
    decimals = len(mantissa.partition(".")[2])
    return 0.5 * 10.0 ** (int(exponent or 0) - decimals) / math.sqrt(3.0)


def read_table(path):
    """A KermaTableFile: title, density, 117 (energy text, kerma text) pairs."""
    lines = path.read_bytes().decode("utf-8").split("\r\n")
    if lines[-1] != "" or len(lines) != POINTS + 3:
        raise DerivationError(f"{path}: expected {POINTS + 2} CR LF lines")
    pairs = []
    for number, line in enumerate(lines[2:-1], 3):
        fields = line.split(",")
        if len(fields) != 2:
            raise DerivationError(f"{path} line {number}: expected 'energy,kerma'")
        pairs.append((fields[0], fields[1]))
    return lines[0], lines[1], pairs


# ---------------------------------------------------------------- physics priors

def physics_terms(row, energy):
    """(value, tolerance) per contribution to the point-value kerma factor, Gy m2."""
    a = float(row["A"])
    atoms_per_kg = AVOGADRO * 1000.0 / a
    one_over_v = math.sqrt(E0_MEV / energy)
    sigma_free = float(row["sigma_bound_b"]) * (a / (a + 1.0)) ** 2
    terms = [(atoms_per_kg * sigma_free * BARN_M2 * energy * 2.0 * a / (a + 1.0) ** 2 * MEV_J,
              float(row["elastic_tol"]))]
    recoil = float(row["cascade_f"]) * float(row["Sn_MeV"]) ** 2 / (2.0 * (a + 1.0) * AMU_MEV)
    terms.append((atoms_per_kg * float(row["sigma_gamma_b"]) * BARN_M2 * one_over_v * recoil * MEV_J,
                  float(row["capture_tol"])))
    if row["reaction"] != "-":
        terms.append((atoms_per_kg * float(row["reaction_b"]) * BARN_M2 * one_over_v
                      * float(row["reaction_Q_MeV"]) * MEV_J, float(row["reaction_tol"])))
    return terms


def added_term(row, energy):
    """(value, sd) in Gy m2 of the 1/v reaction the tissue tables leave out, added
    to the unfolded factor below 10 keV; (0, 0) for an element without one."""
    if row["added_reaction"] == "-" or energy >= PHYSICS_BELOW_MEV:
        return 0.0, 0.0
    sigma, abundance = float(row["added_sigma_b"]), float(row["added_abundance"])
    value = (AVOGADRO * 1000.0 / float(row["A"]) * abundance * sigma * BARN_M2 * math.sqrt(E0_MEV / energy)
             * float(row["added_Q_MeV"]) * MEV_J)
    relative = math.hypot(float(row["added_sigma_sd_b"]) / sigma, float(row["added_abundance_sd"]) / abundance)
    return value, value * relative


def add_omitted_reactions(grid, ks, covs, physics):
    """The factors and covariance with the reactions the tables leave out added:
    their value to k_i, their variance to the diagonal (independent of the fit)."""
    ks, covs = ks.copy(), covs.copy()
    for i, symbol in enumerate(ELEMENTS):
        for j, energy in enumerate(grid):
            value, sd = added_term(physics[symbol], energy)
            ks[j][i] += value
            covs[j][i][i] += sd * sd
    return ks, covs


def physics_prior(row, energy, widen_to=None):
    terms = physics_terms(row, energy)
    mean = sum(value for value, _ in terms)
    var = float(row["additive_Gy_m2"]) ** 2
    for value, tol in terms:
        tol = tol if widen_to is None else max(tol, widen_to)
        var += (tol * value) ** 2
    return mean, math.sqrt(var)


def priors_at(physics, energy, k_oxygen):
    """Prior (mean, sd) per element index at this energy, or None for no prior.
    k_oxygen: the oxygen factor the generic prior above 10 keV scales with."""
    priors = [None] * len(ELEMENTS)
    for index, symbol in enumerate(ELEMENTS):
        row = physics[symbol]
        if row["prior"] == "none":
            continue
        if energy < PHYSICS_BELOW_MEV:
            priors[index] = physics_prior(row, energy)
        elif symbol in MAJOR:
            if energy <= CNO_PRIOR_UNTIL_MEV:
                base = float(row["elastic_tol"])
                grow = math.log(energy / PHYSICS_BELOW_MEV) / math.log(CNO_PRIOR_UNTIL_MEV / PHYSICS_BELOW_MEV)
                priors[index] = physics_prior(row, energy, base + (CNO_PRIOR_TOL_AT_END - base) * grow)
        else:
            mean = GENERIC_FRACTION * k_oxygen
            priors[index] = (mean, GENERIC_TOL * mean)
    return priors


# ---------------------------------------------------------------- the unfolding

def solve(design, values, sds, priors, scale):
    """MAP estimate under k >= 0, and the inverse Hessian, for one energy."""
    rows = [design * (scale / sds[:, None])]
    rhs = [values / sds]
    for index, prior in enumerate(priors):
        if prior is None:
            continue
        mean, sd = prior
        row = np.zeros(len(ELEMENTS))
        row[index] = scale / sd
        rows.append(row[None, :])
        rhs.append(np.array([mean / sd]))
    matrix = np.vstack(rows)
    target = np.concatenate(rhs)
    result = lsq_linear(matrix, target, bounds=(0.0, np.inf), method="bvls", tol=1e-14, max_iter=1000)
    if result.status < 1:
        raise DerivationError(f"bounded least squares did not converge ({result.message})")
    cov = np.linalg.inv(matrix.T @ matrix) * scale ** 2
    return result.x * scale, cov


def unfold(design, values, sds, physics, energy, scale):
    """The full procedure at one energy: a first fit for the generic prior's
    oxygen scale, the MAP fit, then one robust pass. Returns k, cov, sds used."""
    o = ELEMENTS.index("O")
    k, _ = solve(design, values, sds, priors_at(physics, energy, float(np.mean(values))), scale)
    priors = priors_at(physics, energy, max(k[o], 1e-6 * scale))
    k, cov = solve(design, values, sds, priors, scale)
    pulls = (design @ k - values) / sds
    if np.any(np.abs(pulls) > ROBUST_PULL):
        sds = sds * np.maximum(1.0, np.abs(pulls) / ROBUST_PULL)
        k, cov = solve(design, values, sds, priors, scale)
    return k, cov, sds


def fraction_vector(material):
    vector = np.zeros(len(ELEMENTS))
    for symbol, value in material["composition"]:
        vector[ELEMENTS.index(symbol)] = value / material["total"]
    return vector


def load_fitted(materials):
    """The fitted tables: (material, fractions, kerma values, rounding sds)."""
    grid_text, fitted = None, []
    for material in materials:
        if material["role"] == "substitute":
            continue
        _, _, pairs = read_table(REPO / material["file"])
        energies = [e for e, _ in pairs]
        if grid_text is None:
            grid_text = energies
        elif energies != grid_text:
            raise DerivationError(f"{material['file']}: energy grid differs from {fitted[0][0]['file']}")
        values = np.array([float(k) for _, k in pairs])
        sds = np.array([rounding_sd(k) for _, k in pairs])
        for (name, energy), relative in MENDED_SD.items():
            if name == material["name"]:
                j = energies.index(energy)
                sds[j] = max(sds[j], relative * values[j])
        fitted.append((material, fraction_vector(material), values, sds))
    if grid_text is None:
        raise DerivationError("compositions.tsv names no fitted table")
    return grid_text, fitted


def unfold_all(grid, fitted, physics, leave_out=()):
    """k (117 x n) and cov (117 x n x n), from all fitted tables but those named in leave_out."""
    use = [f for f in fitted if f[0]["name"] not in leave_out]
    design = np.array([f[1] for f in use])
    hydrogen = next(f for f in fitted if f[0]["name"] == "Hydrogen")
    ks, covs = [], []
    for j, energy in enumerate(grid):
        values = np.array([f[2][j] for f in use])
        sds = np.array([f[3][j] for f in use])
        k, cov, _ = unfold(design, values, sds, physics, energy, hydrogen[2][j])
        ks.append(k)
        covs.append(cov)
    return np.array(ks), np.array(covs)


def leave_one_out(grid, fitted, physics):
    """Per left-out table: relative errors, predicted variances (uncalibrated), rounding sds."""
    results = {}
    for group in LOO_GROUPS.values():
        for name in group:
            material, w, values, sds = next(f for f in fitted if f[0]["name"] == name)
            ks, covs = unfold_all(grid, fitted, physics, leave_out=(name,))
            predicted = ks @ w
            variance = np.einsum("i,eij,j->e", w, covs, w)
            results[name] = (predicted / values - 1.0, variance, values, sds, predicted)
    return results


def carbon_lever_check(grid, fitted, physics):
    """Adipose (52 % C) predicted from tables that hold at most 20 % carbon:
    adipose and spongiosa both left out. Relative errors per energy."""
    _, w, values, _ = next(f for f in fitted if f[0]["name"] == "Adipose")
    ks, _ = unfold_all(grid, fitted, physics, leave_out=("Adipose", "Spongiosa"))
    return ks @ w / values - 1.0


def calibration(grid, loo):
    """Per band, the factor c on the inverse-Hessian sd that makes the rms of the
    tissue tables' leave-one-out z-scores 1 (never below 1)."""
    tissues = [n for g, names in LOO_GROUPS.items() if g != "air" for n in names]
    factors = []
    for band in range(len(BANDS)):
        cells = [j for j, e in enumerate(grid) if band_of(e) == band]
        residual = np.concatenate([(loo[n][4] - loo[n][2])[cells] for n in tissues])
        variance = np.concatenate([loo[n][1][cells] for n in tissues])
        rounding = np.concatenate([loo[n][3][cells] for n in tissues])

        def rms_minus_one(c):
            return math.sqrt(np.mean(residual ** 2 / (c * c * variance + rounding ** 2))) - 1.0

        factors.append(1.0 if rms_minus_one(1.0) <= 0 else brentq(rms_minus_one, 1.0, 1e4, xtol=1e-10))
    return factors


# ---------------------------------------------------------------- outputs

def e6(value):
    return f"{value:.6E}"


def elemental_outputs(grid_text, ks, covs):
    """Texts of kerma-elements.tsv and kerma-elements-cov.tsv."""
    head = [
        "# Elemental neutron kerma factors unfolded from the shipped tissue tables (Data-A),",
        "# dry air and hydrogen (Data-B) by scripts/derive-elements.py: at each energy the",
        "# maximum-a-posteriori estimate of all elements at once under the mixture rule",
        "# k = sum_i w_i k_i, with physics priors below 10 keV (scripts/derivation/physics.tsv).",
        "# Consistent with the tissue tables (same conventions), not an independent evaluation.",
        "# Units: Gy m2 per unit fluence per unit mass of the element; sd_X is 1 sd of X,",
        "# calibrated by leave-one-out. Elements in undetermined.txt are fixed by priors only.",
    ]
    table = head + ["\t".join(["energy_MeV"] + [c for s in ELEMENTS for c in (s, "sd_" + s)])]
    for j, energy in enumerate(grid_text):
        cells = [energy]
        for i in range(len(ELEMENTS)):
            cells += [e6(ks[j][i]), e6(math.sqrt(covs[j][i][i]))]
        table.append("\t".join(cells))
    cov = [
        "# Covariance of the elemental kerma factors of kerma-elements.tsv, per energy,",
        "# (Gy m2)^2, calibrated by leave-one-out. One row per energy and element pair",
        "# (a, b) with a at or before b in the column order of kerma-elements.tsv.",
        "energy_MeV\ta\tb\tcov",
    ]
    for j, energy in enumerate(grid_text):
        for a in range(len(ELEMENTS)):
            for b in range(a, len(ELEMENTS)):
                cov.append(f"{energy}\t{ELEMENTS[a]}\t{ELEMENTS[b]}\t{e6(covs[j][a][b])}")
    return "\n".join(table) + "\n", "\n".join(cov) + "\n"


def undetermined_output(physics):
    lines = [
        "# Elements the tissue tables do not determine: their factors come from the priors",
        "# (physics below 10 keV, 0.5 k_O +- 100 % above). A mixture in which they carry",
        "# more than 1 % of the kerma is uncertain accordingly.",
    ]
    lines += [s for s in ELEMENTS if physics[s]["determined"] == "no"]
    return "\n".join(lines) + "\n"


def mixture(material, grid_text, factors):
    """k = sum_i (w_i / W) k_i in composition order, W summed in the same order,
    k_i as read back from the elemental table; plain floats throughout."""
    total = 0.0
    for _, w in material["composition"]:
        total += w
    values = []
    for j, energy in enumerate(grid_text):
        k = 0.0
        for symbol, w in material["composition"]:
            k += (w / total) * factors[j][symbol]
        text = f"{k:.3E}"
        if not (k > 0 and float(text) > 0 and math.isfinite(k)):
            zero = [s for s, _ in material["composition"] if not factors[j][s] > 0]
            raise DerivationError(
                f"material {material['name']} at {energy} MeV: computed kerma {k!r} is not positive "
                f"(elements with a zero factor there: {' '.join(zero) or 'none'})")
        values.append(text)
    return values


def parse_elemental_table(text):
    """{energy index: {element: float}} from the kerma-elements.tsv text."""
    rows = [line.split("\t") for line in text.splitlines() if not line.startswith("#")]
    header = rows[0]
    return [{header[c]: float(row[c]) for c in range(1, len(header)) if not header[c].startswith("sd_")}
            for row in rows[1:]]


def substitute_output(material, grid_text, factors):
    lines = [material["title"], format(material["density_value"], ".6g")]
    lines += [f"{e},{k}" for e, k in zip(grid_text, mixture(material, grid_text, factors))]
    return "".join(line + "\r\n" for line in lines).encode("utf-8")


def build(materials, physics, validate=False):
    """Every output as {relative path: bytes}, plus what the report needs."""
    grid_text, fitted = load_fitted(materials)
    grid = [float(e) for e in grid_text]
    for e in grid_text:
        if f"{float(e):.2E}" != e:
            raise DerivationError(f"energy {e} is not written %.2E")
    ks, covs = unfold_all(grid, fitted, physics)
    loo = leave_one_out(grid, fitted, physics)
    lever = carbon_lever_check(grid, fitted, physics) if validate else None
    factors = calibration(grid, loo)
    covs = np.array([covs[j] * factors[band_of(e)] ** 2 for j, e in enumerate(grid)])
    ks, covs = add_omitted_reactions(grid, ks, covs, physics)
    table_text, cov_text = elemental_outputs(grid_text, ks, covs)
    parsed = parse_elemental_table(table_text)
    outputs = {
        f"{ELEMENTS_DIR}/kerma-elements.tsv": table_text.encode("ascii"),
        f"{ELEMENTS_DIR}/kerma-elements-cov.tsv": cov_text.encode("ascii"),
        f"{ELEMENTS_DIR}/undetermined.txt": undetermined_output(physics).encode("ascii"),
    }
    substitutes = [m for m in materials if m["role"] == "substitute"]
    for material in substitutes:
        if not material["file"].startswith("Data-B/") or material["title"] in ("", "-"):
            raise DerivationError(f"material {material['name']}: a substitute needs a Data-B file and a title")
        outputs[material["file"]] = substitute_output(material, grid_text, parsed)
    return dict(outputs=outputs, grid=grid, grid_text=grid_text, ks=ks, covs=covs, loo=loo, lever=lever,
                factors=factors, fitted=fitted, substitutes=substitutes)


def write_all(outputs, root):
    """Every file to a temporary name beside it first, then all renamed."""
    staged = []
    umask = os.umask(0)
    os.umask(umask)
    try:
        for relative, data in outputs.items():
            target = root / relative
            target.parent.mkdir(parents=True, exist_ok=True)
            handle, temporary = tempfile.mkstemp(prefix="." + target.name + ".", dir=target.parent)
            with os.fdopen(handle, "wb") as f:
                f.write(data)
            os.chmod(temporary, 0o666 & ~umask)
            staged.append((temporary, target))
        for temporary, target in staged:
            os.replace(temporary, target)
    finally:
        for temporary, _ in staged:
            if os.path.exists(temporary):
                os.unlink(temporary)


# ---------------------------------------------------------------- report

def bad_input_checks(parsed, grid_text):
    """The refusals of bad input, tried on small faulty compositions: each must
    fail with a message naming the material and the element."""
    header = "name\trole\tfile\ttitle\tdensity\tdensity source\tcomposition\tcomposition source\n"
    cases = [
        ("Short\tsubstitute\tData-B/S.csv\tS\t1.0\t-\tH:0.1;O:0.88\t-\n", ["Short", "sum to 0.98"]),
        ("Strange\tsubstitute\tData-B/S.csv\tS\t1.0\t-\tH:0.5;Xe:0.5\t-\n", ["Strange", "element Xe"]),
        ("Nil\tsubstitute\tData-B/S.csv\tS\t1.0\t-\tH:0.5;C:0\t-\n", ["Nil", "element C"]),
    ]
    with tempfile.TemporaryDirectory(prefix="fluvane-derive.") as scratch:
        path = pathlib.Path(scratch) / "compositions.tsv"
        for row, expected in cases:
            path.write_text(header + row, encoding="utf-8")
            try:
                read_compositions(path)
            except DerivationError as error:
                if all(text in str(error) for text in expected):
                    continue
                raise DerivationError(f"bad composition {row.split(chr(9))[0]}: unexpected message: {error}")
            raise DerivationError(f"bad composition {row.split(chr(9))[0]} was accepted")
    # An element whose factor is zero at one energy: the computed kerma of the
    # pure element would be zero there and must be refused.
    parsed = [dict(row) for row in parsed]
    parsed[len(parsed) // 2]["O"] = 0.0
    oxygen = dict(name="Oxygen", composition=[("O", 1.0)])
    try:
        mixture(oxygen, grid_text, parsed)
    except DerivationError as error:
        if "Oxygen" not in str(error) or "O" not in str(error).split("zero factor there:")[-1]:
            raise DerivationError(f"zero kerma: unexpected message: {error}")
    else:
        raise DerivationError("a computed kerma of zero was accepted")
    print("bad input is refused: composition sum, unknown element, zero fraction, zero kerma")


def hydrogen_mend(build_result, physics):
    """k_H at 0.185 MeV unfolded from the tissues with the hydrogen point left out."""
    grid, fitted = build_result["grid"], build_result["fitted"]
    j = build_result["grid_text"].index("1.85E-01")
    use = [f for f in fitted if f[0]["name"] != "Hydrogen"]
    design = np.array([f[1] for f in use])
    values = np.array([f[2][j] for f in use])
    sds = np.array([f[3][j] for f in use])
    hydrogen = next(f for f in fitted if f[0]["name"] == "Hydrogen")
    k, cov, _ = unfold(design, values, sds, physics, grid[j], hydrogen[2][j])
    return k[0], math.sqrt(cov[0][0]), hydrogen[2][j]


def loo_report(build_result):
    grid, loo = build_result["grid"], build_result["loo"]
    failures = []
    print("leave-one-out, relative error of each table predicted without it (%, rms / max):")
    print("  " + "group".ljust(16) + "".join(name.rjust(20) for name, _, _ in BANDS))
    for group, names in LOO_GROUPS.items():
        cells = []
        for band in range(len(BANDS)):
            idx = [j for j, e in enumerate(grid) if band_of(e) == band]
            errors = np.concatenate([loo[n][0][idx] for n in names]) * 100.0
            rms, worst = math.sqrt(np.mean(errors ** 2)), float(np.max(np.abs(errors)))
            cells.append(f"{rms:.3f} / {worst:.3f}")
            bound_rms, bound_max = LOO_BOUNDS[group][band]
            if rms > bound_rms or worst > bound_max:
                failures.append(f"{group}, {BANDS[band][0]}: rms {rms:.3f} % / max {worst:.3f} % "
                                f"exceeds the bound {bound_rms} % / {bound_max} %")
        print("  " + group.ljust(16) + "".join(c.rjust(20) for c in cells))
    print("per table, max |error| % per band:")
    for names in LOO_GROUPS.values():
        for n in names:
            cells = []
            for band in range(len(BANDS)):
                idx = [j for j, e in enumerate(grid) if band_of(e) == band]
                cells.append(f"{float(np.max(np.abs(loo[n][0][idx]))) * 100:.3f}")
            print("  " + n.ljust(16) + "".join(c.rjust(20) for c in cells))
    lever = build_result["lever"]
    if lever is not None:
        cells = []
        for band in range(len(BANDS)):
            idx = [j for j, e in enumerate(grid) if band_of(e) == band]
            rms = math.sqrt(np.mean((lever[idx] * 100.0) ** 2))
            cells.append(f"{rms:.3f}")
            if rms > LEVER_BOUND[band]:
                failures.append(f"adipose without adipose and spongiosa, {BANDS[band][0]}: rms {rms:.3f} % "
                                f"exceeds the bound {LEVER_BOUND[band]} %")
        print("adipose predicted without adipose and spongiosa (at most 20 % C), rms %:")
        print("  " + "".ljust(16) + "".join(c.rjust(20) for c in cells))
    factors = build_result["factors"]
    print("covariance calibration (sd factor per band): " + ", ".join(f"{f:.3f}" for f in factors))
    return failures


def smoothness_check(build_result, physics):
    """Carbon and oxygen against the log-log line through their neighbours, below
    the first known resonance: the z-score of each point's departure from that
    line, the physics prior's own departure taken off, from the three points'
    variances (the energies are fitted independently)."""
    grid, ks, covs = build_result["grid"], build_result["ks"], build_result["covs"]
    failures = []
    print(f"carbon and oxygen against the log-log line through their neighbours below {SMOOTH_BELOW_MEV} MeV "
          f"(worst |z|, bound {SMOOTH_MAX_Z}):")
    for symbol in SMOOTH_ELEMENTS:
        i = ELEMENTS.index(symbol)
        worst, where = 0.0, None
        for j in range(1, len(grid) - 1):
            if grid[j + 1] > SMOOTH_BELOW_MEV:
                break
            t = math.log(grid[j] / grid[j - 1]) / math.log(grid[j + 1] / grid[j - 1])

            def line(values):
                return values[j - 1] ** (1.0 - t) * values[j + 1] ** t

            k = ks[:, i]
            prior = np.array([physics_prior(physics[symbol], e)[0] for e in grid[j - 1:j + 2]])
            bent = prior[1] / (prior[0] ** (1.0 - t) * prior[2] ** t)
            expected = line(k) * bent
            # Linearised: d expected / d k[j-1] = (1 - t) expected / k[j-1], likewise for j+1.
            variance = (covs[j][i][i] + ((1.0 - t) * expected / k[j - 1]) ** 2 * covs[j - 1][i][i]
                        + (t * expected / k[j + 1]) ** 2 * covs[j + 1][i][i])
            z = (k[j] - expected) / math.sqrt(variance)
            if abs(z) > abs(worst):
                worst, where = z, j
            if abs(z) > SMOOTH_MAX_Z:
                failures.append(f"{symbol} at {grid[j]:.2E} MeV: {k[j]:.4E} lies {z:+.1f} sd from the line through "
                                f"its neighbours ({expected:.4E}, {k[j] / expected * 100 - 100:+.1f} %)")
        k = ks[:, i]
        print(f"  {symbol}: worst z {worst:+.2f} at {grid[where]:.2E} MeV")
    return failures


def accuracy_report(build_result):
    """Per substitute: worst 1-sd relative uncertainty per band, from the covariance."""
    grid, ks, covs = build_result["grid"], build_result["ks"], build_result["covs"]
    print("stated accuracy of the computed tables (1 sd %, worst point per band):")
    for material in build_result["substitutes"]:
        w = fraction_vector(material)
        rel = np.sqrt(np.einsum("i,eij,j->e", w, covs, w)) / (ks @ w) * 100.0
        cells = []
        for band in range(len(BANDS)):
            idx = [j for j, e in enumerate(grid) if band_of(e) == band]
            cells.append(f"{float(np.max(rel[idx])):.2f}")
        undetermined = [s for s, _ in material["composition"] if s not in ("H", "C", "N", "O", "P", "Cl", "Ca")]
        share = 0.0
        for s in undetermined:
            i = ELEMENTS.index(s)
            share = max(share, float(np.max(w[i] * ks[:, i] / (ks @ w))))
        note = f"  (undetermined {' '.join(undetermined)}: up to {share * 100:.1f} % of the kerma)" if undetermined else ""
        print("  " + material["name"].ljust(18) + "".join(c.rjust(20) for c in cells) + note)
    for symbol in ("C", "O"):
        i = ELEMENTS.index(symbol)
        rel = np.sqrt(covs[:, i, i]) / ks[:, i] * 100.0
        cells = [f"{float(np.max(rel[[j for j, e in enumerate(grid) if band_of(e) == band]])):.2f}"
                 for band in range(len(BANDS))]
        print("  " + f"pure {symbol}".ljust(18) + "".join(c.rjust(20) for c in cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="regenerate into a scratch folder, compare with the committed files, validate")
    args = parser.parse_args()
    try:
        materials = read_compositions(DERIVATION / "compositions.tsv")
        physics = read_physics(DERIVATION / "physics.tsv")
        result = build(materials, physics, validate=True)
        mended, mended_sd, shipped = hydrogen_mend(result, physics)
        print(f"hydrogen at 1.85E-01 MeV from the other tables: {mended:.4E} +- {mended_sd:.1E} "
              f"(shipped {shipped:.2E})")
        if f"{mended:.2E}" != f"{shipped:.2E}":
            raise DerivationError(f"Data-B/Hydrogen.csv at 1.85E-01 MeV holds {shipped:.2E}, "
                                  f"the unfolding gives {mended:.2E}")
        if args.check:
            with tempfile.TemporaryDirectory(prefix="fluvane-derive.") as scratch:
                write_all(result["outputs"], pathlib.Path(scratch))
                for relative in result["outputs"]:
                    committed = REPO / relative
                    regenerated = pathlib.Path(scratch) / relative
                    if not committed.exists():
                        raise DerivationError(f"{relative}: not committed (run scripts/derive-elements.py)")
                    if committed.read_bytes() != regenerated.read_bytes():
                        raise DerivationError(f"{relative}: differs from what scripts/derive-elements.py writes")
            print(f"{len(result['outputs'])} outputs match the committed files")
            bad_input_checks(parse_elemental_table(result["outputs"][f"{ELEMENTS_DIR}/kerma-elements.tsv"].decode()),
                             result["grid_text"])
            failures = loo_report(result)
            failures += smoothness_check(result, physics)
            accuracy_report(result)
            if failures:
                raise DerivationError("leave-one-out bounds exceeded:\n  " + "\n  ".join(failures))
        else:
            write_all(result["outputs"], REPO)
            for relative in result["outputs"]:
                print(f"wrote {relative}")
            loo_report(result)
            for failure in smoothness_check(result, physics):
                print("  " + failure)
            accuracy_report(result)
    except DerivationError as error:
        print(f"derive-elements: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
