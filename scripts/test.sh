#!/usr/bin/env bash
# Checks the computed tables (regenerated and compared with the committed ones,
# leave-one-out validation of the unfolding); builds everything (incrementally)
# and runs the whole test suite headless; then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzz targets (the
# table-file reader, typed energy lists, the command line, chemical formulas,
# mass fractions): each one's committed corpus replayed, then a bounded fuzzing
# run with its share of FLUVANE_FUZZ_SECONDS. Any failure or sanitizer report
# fails the script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
fuzz_seconds="${FLUVANE_FUZZ_SECONDS:-60}"

echo "== computed tables: regenerate and compare, leave-one-out validation"
# Debian's interpreter, which has the numpy and scipy the set-up script installs.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" "$root/scripts/derive-elements.py" --check

echo "== build and test"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j"$jobs"

echo "== sanitizer build and test (AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFLUVANE_SANITIZE=ON -DFLUVANE_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
# The first report ends the test with a failing status; leaks count as reports
# (Qt's caches stay reachable at exit, so they are not reported).
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j"$jobs"

echo "== fuzz target build (clang-14)"
# Each target with its committed seed corpus and its share of the time: the
# table reader, which reads untrusted files, a third; the parsers of typed text
# the rest.
targets=(
    "fuzz_kermatable corpus $((fuzz_seconds / 3))"
    "fuzz_energylist corpus-energylist $((fuzz_seconds / 6))"
    "fuzz_commandline corpus-commandline $((fuzz_seconds / 6))"
    "fuzz_formula corpus-formula $((fuzz_seconds / 6))"
    "fuzz_fractions corpus-fractions $((fuzz_seconds / 6))"
)
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFLUVANE_FUZZ=ON -DFLUVANE_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target $(for t in "${targets[@]}"; do printf '%s ' "${t%% *}"; done)

# Everything a fuzzer writes (its temporary input, new corpus entries, crash
# inputs) goes to a scratch folder outside the repository.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-fuzz.XXXXXX")"
for entry in "${targets[@]}"; do
    read -r name corpus seconds <<<"$entry"
    [ "$seconds" -ge 1 ] || seconds=1
    fuzzer="$root/build-fuzz/fuzz/$name"
    work="$scratch/$name"
    mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
    fuzz() {
        if ! (cd "$work" && TMPDIR="$work/tmp" "$fuzzer" -artifact_prefix="$work/artifacts/" "$@"); then
            echo "$name failed; its inputs are kept in $work/artifacts" >&2
            exit 1
        fi
    }

    echo "== $name: corpus replay"
    shopt -s nullglob
    seeds=("$root/fuzz/$corpus"/*)
    shopt -u nullglob
    if [ ${#seeds[@]} -eq 0 ]; then
        echo "fuzz/$corpus holds no seed" >&2
        exit 1
    fi
    fuzz "${seeds[@]}"

    echo "== $name: fuzzing for ${seconds} s"
    # New inputs go into the scratch corpus; the committed one is only read.
    fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$work/corpus" "$root/fuzz/$corpus"
done
rm -rf "$scratch"
echo "== all tests passed"
