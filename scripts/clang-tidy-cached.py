#!/usr/bin/env python3
"""clang-tidy on the given translation units, skipping those checked clean before.

Usage: python3 scripts/clang-tidy-cached.py BUILD_DIR LOG JOBS UNIT...

Each unit of the build's compile database is run as run-clang-tidy runs it
(clang-tidy-14 -p BUILD_DIR -quiet UNIT, with the .clang-tidy that applies);
units the database lacks are left out, as run-clang-tidy leaves them out. A
unit is skipped when a run with nothing found has been recorded under the same
key: a hash of the unit's source and of every header it includes, project or
system (as listed by the dependency file of the build that has just compiled
it; without one, the unit's preprocessed text with its comments), its compile
command, every .clang-tidy file of the repository and clang-tidy's version. A
unit with any finding, or whose run fails, is never recorded, so it is checked
again on every run. The records are files named by key in
BUILD_DIR/clang-tidy-cache; those no run has used for 30 days are removed.

Writes every run's output to LOG; exits 1 when any unit has a finding.
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time

TIDY = "clang-tidy-14"


def preprocess_command(entry):
    """The unit's compile command made to print its preprocessed text, comments kept."""
    args = compile_args(entry)
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        out.append(arg)
    return out + ["-E", "-C"]


def compile_args(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def dependency_files(entry):
    """The files the build's dependency file lists for the unit (itself first), or None."""
    args = compile_args(entry)
    if "-MF" in args[:-1]:
        depfile = args[args.index("-MF") + 1]
    elif "-o" in args[:-1]:
        depfile = args[args.index("-o") + 1] + ".d"  # CMake's Makefiles name it so
    else:
        return None
    depfile = pathlib.Path(entry["directory"], depfile)
    try:
        text = depfile.read_text(errors="replace")
    except OSError:
        return None
    text = text.replace("\\\n", " ")
    _, _, deps = text.partition(": ")
    files = [pathlib.Path(entry["directory"], d) for d in deps.split()]
    return files or None


FILE_DIGESTS = {}


def file_digest(path):
    key = str(path)
    if key not in FILE_DIGESTS:
        try:
            FILE_DIGESTS[key] = hashlib.sha256(path.read_bytes()).digest()
        except OSError:
            FILE_DIGESTS[key] = b"missing"
    return FILE_DIGESTS[key]


def unit_key(entry, common):
    digest = hashlib.sha256(common)
    digest.update(json.dumps([entry["directory"], entry.get("arguments", entry.get("command"))]).encode())
    files = dependency_files(entry)
    if files is not None and pathlib.Path(entry["directory"], entry["file"]).resolve() == files[0].resolve():
        for path in files:
            digest.update(str(path).encode() + b"\0" + file_digest(path))
        return digest.hexdigest()
    pre = subprocess.run(preprocess_command(entry), cwd=entry["directory"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, check=False)
    if pre.returncode != 0:
        return None  # let clang-tidy say what is wrong; never recorded
    digest.update(pre.stdout)
    return digest.hexdigest()


def tidy(build, unit):
    run = subprocess.run([TIDY, "-p", str(build), "-quiet", unit], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, check=False)
    text = run.stdout.decode(errors="replace")
    found = run.returncode != 0 or "warning:" in text or "error:" in text
    return found, text


def main():
    if len(sys.argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1]).resolve()
    log = pathlib.Path(sys.argv[2])
    jobs = max(1, int(sys.argv[3]))
    units = [str(pathlib.Path(u).resolve()) for u in sys.argv[4:]]
    root = pathlib.Path(__file__).resolve().parent.parent

    database = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        path = pathlib.Path(entry["directory"], entry["file"]).resolve()
        database.setdefault(str(path), entry)

    version = subprocess.run([TIDY, "--version"], stdout=subprocess.PIPE, check=True).stdout
    configs = subprocess.run(["git", "-C", str(root), "ls-files", "--", "*.clang-tidy", ".clang-tidy"],
                             stdout=subprocess.PIPE, check=True).stdout.decode().split()
    common = hashlib.sha256(version)
    for config in sorted(set(configs)):
        common.update(config.encode() + b"\0" + (root / config).read_bytes())
    common = common.digest()

    # As run-clang-tidy does, the units the build does not compile (the fuzz
    # targets outside their own build) are left out.
    units = [u for u in units if u in database]

    cache = build / "clang-tidy-cache"
    cache.mkdir(exist_ok=True)

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        keys = dict(zip(units, pool.map(lambda u: unit_key(database[u], common), units)))
        pending = [u for u in units if keys[u] is None or not (cache / keys[u]).exists()]
        results = dict(zip(pending, pool.map(lambda u: tidy(build, u), pending)))

    failed = False
    with open(log, "w", encoding="utf-8") as out:
        out.write(f"clang-tidy: {len(pending)} of {len(units)} units checked, "
                  f"{len(units) - len(pending)} unchanged since a clean check\n")
        for unit in pending:
            found, text = results[unit]
            out.write(text)
            if found:
                failed = True
            elif keys[unit] is not None:
                (cache / keys[unit]).touch()
    # A record used now is kept fresh; one no run has used for 30 days goes.
    for unit in units:
        if unit not in results and keys[unit] is not None:
            (cache / keys[unit]).touch()
    stale = time.time() - 30 * 24 * 3600
    for record in cache.iterdir():
        if record.stat().st_mtime < stale:
            record.unlink()
    print(f"clang-tidy: {len(pending)} of {len(units)} units checked, the rest unchanged since a clean check")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
