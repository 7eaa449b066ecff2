#!/usr/bin/env python3
"""Writes Data-A/*.csv and Data-B/*.csv from the reference figures.

Usage: python3 scripts/make-data.py [REFERENCE_DIR]
       python3 scripts/make-data.py --check [REFERENCE_DIR]

REFERENCE_DIR holds materials.tsv and tables/NAME.csv (default: scripts/reference,
committed with the repository; its README.md names the sources). Each output
file is a KermaTableFile: the title line, the density as written in
materials.tsv, then 117 lines "energy,kerma" with an upper-case E and the
mantissa digits exactly as published, CR LF line ends.
The two hydrogen exponent typos and the slip at 0.185 MeV are mended;
everything else is copied as is.
The CSVs are committed; run this only to regenerate them. With --check
(run by scripts/test.sh) the tables are written into a temporary folder
instead and compared byte for byte with the committed ones; nothing in the
repository is written, and any difference fails naming the file. Only the
tables this script writes are compared: the computed tables of Data-B/ come
from scripts/derive-elements.py, which checks them itself.
"""

import argparse
import csv
import pathlib
import re
import sys
import tempfile

REPO = pathlib.Path(__file__).resolve().parent.parent
REFERENCE = REPO / "scripts" / "reference"

# Reference table name -> file name in the repository (the name is the legend text).
FILE_NAMES = {
    "muscle.csv": "Muscle.csv",
    "adipose.csv": "Adipose.csv",
    "blood.csv": "Blood.csv",
    "bone-cortical.csv": "Bone-cortical.csv",
    "gi-tract.csv": "GI-tract.csv",
    "lung.csv": "Lung.csv",
    "lymph.csv": "Lymph.csv",
    "cartilage.csv": "Cartilage.csv",
    "spongiosa.csv": "Spongiosa.csv",
    "skin.csv": "Skin.csv",
    "testis.csv": "Testis.csv",
    "bladder.csv": "Bladder.csv",
    "soft-tissue-4.csv": "Soft-tissue.csv",
    "air.csv": "Air.csv",
    "hydrogen.csv": "Hydrogen.csv",
}

# Title lines as the viewer shows them: short enough for one line in the
# preview box and above the data list (the full material names are in
# DATA-SOURCES.md).
TITLES = {
    "muscle.csv": "Skeletal muscle, adult",
    "adipose.csv": "Adipose tissue, adult",
    "blood.csv": "Whole blood, adult",
    "bone-cortical.csv": "Cortical bone, adult",
    "gi-tract.csv": "GI tract, adult",
    "lung.csv": "Lung, adult",
    "lymph.csv": "Lymph, adult",
    "cartilage.csv": "Cartilage, adult",
    "spongiosa.csv": "Spongiosa, adult",
    "skin.csv": "Skin, adult",
    "testis.csv": "Testis, adult",
    "bladder.csv": "Urinary bladder, adult",
    "soft-tissue-4.csv": "Soft tissue (ICRU 33)",
    "air.csv": "Dry air (ICRU)",
    "hydrogen.csv": "Hydrogen",
}

# (table, energy as published) -> (kerma as published, kerma mended): two exponent
# typos in the source, and a slip at 0.185 MeV mended to the value the tissue
# tables imply (scripts/derive-elements.py unfolds it with that point left out
# and checks that the shipped value is its estimate to 3 significant figures).
MENDS = {
    ("hydrogen.csv", "6.60e-01"): ("1.68E-10", "1.68E-14"),
    ("hydrogen.csv", "7.00e-01"): ("1.73E-10", "1.73E-14"),
    ("hydrogen.csv", "1.85e-01"): ("8.67E-15", "8.90E-15"),
}

# Reference tables not shipped, and why.
LEFT_OUT = {
    "lung-griffith.csv": "its density is not found in a public source",
}

POINTS = 117
VALUE = re.compile(r"^(\d\.\d\d)[eE]([+-]\d\d)$")


def styled(value):
    """'2.53e-08' -> '2.53E-08': upper-case E, digits unchanged."""
    match = VALUE.match(value)
    if not match:
        raise SystemExit(f"unexpected number form: {value!r}")
    return f"{match.group(1)}E{match.group(2)}"


def read_pairs(path):
    rows = [line.strip() for line in path.read_text(encoding="ascii").splitlines()]
    rows = [row for row in rows if row and not row.startswith("#")]
    if rows[0] != "energy_MeV,kerma_Gy_m2":
        raise SystemExit(f"{path}: unexpected header {rows[0]!r}")
    pairs = [tuple(row.split(",")) for row in rows[1:]]
    if len(pairs) != POINTS or any(len(pair) != 2 for pair in pairs):
        raise SystemExit(f"{path}: expected {POINTS} pairs")
    return pairs


def write_tables(reference, root):
    """Writes every shipped table under root (root/Data-A/..., root/Data-B/...);
    returns the paths written, relative to root."""
    with open(reference / "materials.tsv", encoding="utf-8", newline="") as f:
        materials = [m for m in csv.DictReader(f, delimiter="\t") if m["table"] not in LEFT_OUT]
    if sorted(m["table"] for m in materials) != sorted(FILE_NAMES) or sorted(TITLES) != sorted(FILE_NAMES):
        raise SystemExit("materials.tsv and FILE_NAMES disagree")
    mended = 0
    written = []
    for material in materials:
        table = material["table"]
        pairs = read_pairs(reference / "tables" / table)
        lines = [TITLES[table], material["density g/cm3"]]
        for energy, kerma in pairs:
            if (table, energy) in MENDS:
                published, corrected = MENDS[(table, energy)]
                if kerma != published:
                    raise SystemExit(f"{table} {energy}: expected {published}, found {kerma}")
                kerma = corrected
                mended += 1
            lines.append(f"{styled(energy)},{styled(kerma)}")
        relative = pathlib.Path(material["suggested folder"]) / FILE_NAMES[table]
        out = root / relative
        out.parent.mkdir(exist_ok=True)
        out.write_bytes("".join(line + "\r\n" for line in lines).encode("utf-8"))
        written.append(relative)
    if mended != len(MENDS):
        raise SystemExit(f"mended {mended} values, expected {len(MENDS)}")
    return written


def check(reference):
    """Regenerates into a temporary folder and compares with the committed tables."""
    with tempfile.TemporaryDirectory(prefix="fluvane-make-data.") as scratch:
        scratch = pathlib.Path(scratch)
        written = write_tables(reference, scratch)
        differing = []
        for relative in written:
            committed = REPO / relative
            if not committed.is_file():
                differing.append(f"{relative.as_posix()}: not committed")
            elif committed.read_bytes() != (scratch / relative).read_bytes():
                differing.append(f"{relative.as_posix()}: differs from what make-data.py writes")
    if differing:
        for line in differing:
            print(f"make-data.py --check: {line}", file=sys.stderr)
        raise SystemExit(f"make-data.py --check: {len(differing)} of {len(written)} tables differ "
                         f"(regenerate with python3 scripts/make-data.py)")
    print(f"make-data.py --check: {len(written)} tables reproduced byte for byte from {reference}")


def main():
    parser = argparse.ArgumentParser(description="Writes Data-A/*.csv and Data-B/*.csv from the reference figures.")
    parser.add_argument("reference", nargs="?", type=pathlib.Path, default=REFERENCE, metavar="REFERENCE_DIR",
                        help="materials.tsv and tables/NAME.csv (default: scripts/reference)")
    parser.add_argument("--check", action="store_true",
                        help="regenerate into a temporary folder and compare with the committed tables")
    args = parser.parse_args()
    if args.check:
        check(args.reference)
        return
    for relative in write_tables(args.reference, REPO):
        print(f"wrote {relative.as_posix()}")


if __name__ == "__main__":
    main()
