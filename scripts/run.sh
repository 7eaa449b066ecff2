#!/usr/bin/env bash
# Builds the viewer (incrementally) and starts it on the shipped Data-A and Data-B.
# Arguments are passed on to the viewer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The viewer needs a graphical session; say so before spending time on a build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: the viewer needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); the command line works without one: build it with 'cmake -S . -B build && cmake --build build' and run 'build/fluvane --help'." >&2
    exit 1
fi
bash "$root/scripts/setup.sh" run
# The dev preset: build/, as the test command builds it.
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)" --target fluvane
# The data folders are found relative to the working directory.
exec "$root/build/fluvane" "$@"
