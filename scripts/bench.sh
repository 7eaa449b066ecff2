#!/usr/bin/env bash
# Builds the benchmarks in Release (in build-bench/) and runs them all headless,
# printing the median of each benchmark over its repetitions.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build-bench"
reps="${BENCH_REPETITIONS:-5}"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

echo "== build (Release)"
# The release preset builds in build-bench/.
(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j"$(nproc)" --target \
    bench_data bench_interpolation bench_chart bench_figure bench_mainwindow bench_valuereading bench_memory bench_startup pointerscreens \
    bench_subcommands bench_wholemove plotgrowth fontmatched startwindowlayout)

# The platform's notes on what offscreen windows cannot do, and the context
# each benchmark program prints first, are dropped.
quiet() {
    grep -v -E -e 'does not support|XDG_RUNTIME_DIR' \
        -e '^(Running |Run on |CPU Caches:|  L[123] |Load Average:|\*\*\*WARNING\*\*\*|[0-9]{4}-[0-9]{2}-[0-9]{2}T)' >&2 || true
}
medians() { awk '/^-+$/ || /^Benchmark/ { print; next } /_median/ { sub(/_median/, ""); print }'; }

echo "== $(nproc) cores, load $(cut -d" " -f1-3 /proc/loadavg); medians of $reps repetitions"
for bench in bench_data bench_interpolation bench_chart bench_figure bench_mainwindow bench_valuereading bench_startup \
    bench_subcommands; do
    echo "== $bench"
    "$build/bench/$bench" --benchmark_filter=-_X --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2> >(quiet) | medians
done
# The whole pointer moves, each case in a process of its own: a case run after
# another in the same process was timed up to a fifth faster.
wholemove_cases=(BM_WholeMove/4/0/1 BM_WholeMove/100/0/1 BM_WholeMove/4/1/1 BM_WholeMove/100/1/1 BM_WholeMove/4/0/0)
wholemove() {
    for case in "${wholemove_cases[@]}"; do
        "$@" --benchmark_filter="^$case/" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
            2> >(quiet) | medians | grep '^BM_'
    done
}
echo "== bench_wholemove"
wholemove "$build/bench/bench_wholemove"

# Under X when Xvfb is installed: a server of our own on a free display for
# the pointer moves and start-up, stopped afterwards.
if command -v Xvfb >/dev/null; then
    display=99
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    echo "== under Xvfb :$display"
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$build/bench/bench_mainwindow" --benchmark_filter=PointerMove \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2> >(quiet) | medians
    DISPLAY=":$display" "$build/bench/bench_startup" --benchmark_filter=_X \
        --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2> >(quiet) | medians
    kill "$xvfb" 2>/dev/null || true

    # The whole pointer move: the program and an X server of its own pinned to
    # one core (BENCH_CORE, default the last), so that a move does not wait
    # for wake-ups across cores.
    core="${BENCH_CORE:-$(($(nproc) - 1))}"
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    taskset -c "$core" Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    echo "== under Xvfb :$display, it and the benchmark pinned to core $core"
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb wholemove taskset -c "$core" "$build/bench/bench_wholemove"
    kill "$xvfb" 2>/dev/null || true
else
    echo "== Xvfb not installed: the measurements under X are skipped"
fi

# Resident size is measured once per process, from a fresh start; the median
# of three processes is printed, and the difference the 100,000 files make.
echo "== bench_memory (median of 3 processes)"
rss_median() {
    for _ in 1 2 3; do
        "$build/bench/bench_memory" --benchmark_filter="$1" 2> >(quiet) | grep '^BM_'
    done | awk '{ match($0, /rss_MiB=[0-9.]+/); print substr($0, RSTART + 8, RLENGTH - 8), $0 }' \
        | sort -n | sed -n 2p
}
files="$(rss_median 'Files/')"
shipped="$(rss_median 'ShippedFolders')"
cut -d' ' -f2- <<<"$files"
cut -d' ' -f2- <<<"$shipped"
echo "100,000 files over the shipped folders: +$(awk -v a="${files%% *}" -v b="${shipped%% *}" 'BEGIN { printf "%.1f", a - b }') MiB"
for _ in 1 2 3; do
    "$build/bench/bench_memory" --benchmark_filter=Plots 2> >(quiet) | grep '^BM_'
done | awk '{ match($0, /growth_KiB=[0-9.]+/); print substr($0, RSTART + 11, RLENGTH - 11), $0 }' \
    | sort -n | sed -n 2p | cut -d' ' -f2-

# The same growth through the real window: the viewer started with a module
# preloaded that plots Muscle.csv 1,000 times with its buttons; median of three.
echo "== the viewer's own window, 1,000 plots (median of 3 processes)"
for _ in 1 2 3; do
    (cd "$root" && LD_PRELOAD="$build/bench/libplotgrowth.so" "$build/fluvane" 2> >(quiet) | grep '^rss_1_KiB')
done | sort -n -k6 | sed -n 2p
