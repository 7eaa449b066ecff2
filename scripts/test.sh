#!/usr/bin/env bash
# Builds everything (incrementally) and runs the whole test suite headless;
# then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the fuzz targets (table-file reader, chemical formulas, mass fractions):
# each one's committed corpus replayed, then a bounded fuzzing run. Any failure
# or sanitizer report fails the script.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
fuzz_seconds="${FLUVANE_FUZZ_SECONDS:-60}"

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
# Each target with its committed seed corpus: the table-file reader, the
# chemical-formula parser and the mass-fraction parser.
fuzz_targets=(kermatable:corpus formula:corpus-formula fractions:corpus-fractions)
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFLUVANE_FUZZ=ON -DFLUVANE_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j"$jobs" --target $(for t in "${fuzz_targets[@]}"; do printf 'fuzz_%s ' "${t%%:*}"; done)

for entry in "${fuzz_targets[@]}"; do
    name="fuzz_${entry%%:*}"
    corpus="$root/fuzz/${entry#*:}"
    fuzzer="$root/build-fuzz/fuzz/$name"

    # Everything the fuzzer writes (its temporary input, new corpus entries, crash
    # inputs) goes to a scratch folder outside the repository.
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-fuzz.XXXXXX")"
    mkdir -p "$scratch/corpus" "$scratch/artifacts" "$scratch/tmp"
    fuzz() {
        if ! (cd "$scratch" && TMPDIR="$scratch/tmp" "$fuzzer" -artifact_prefix="$scratch/artifacts/" "$@"); then
            echo "$name failed; its inputs are kept in $scratch/artifacts" >&2
            exit 1
        fi
    }

    echo "== $name: corpus replay"
    shopt -s nullglob
    seeds=("$corpus"/*)
    shopt -u nullglob
    if [ ${#seeds[@]} -eq 0 ]; then
        echo "$corpus holds no seed" >&2
        exit 1
    fi
    fuzz "${seeds[@]}"

    echo "== $name: fuzzing for ${fuzz_seconds} s"
    # New inputs go into the scratch corpus; the committed one is only read.
    fuzz -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "$scratch/corpus" "$corpus"
    rm -rf "$scratch"
done
echo "== all tests passed"
