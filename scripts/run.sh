#!/usr/bin/env bash
# Builds the viewer (incrementally) and starts it on the shipped Data-A and Data-B.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target fluvane
# The data folders are found relative to the working directory.
cd "$root"
exec "$root/build/fluvane"
