#!/usr/bin/env bash
# Installs the Debian packages that are missing for a profile:
#   run   what building and running the viewer need (run.sh);
#   test  that and the tools of the tests, the sanitizer and fuzz builds, the
#         benchmarks (gnuplot is their yardstick), the data derivation (Python with numpy and scipy; fc-match finds the design face) and the packaging checks (test.sh,
#         bench.sh). Without a profile: test.
set -euo pipefail

profile="${1:-test}"
run_packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev qt6-qpa-plugins zlib1g-dev
    qt6-tools-dev qt6-l10n-tools
    fonts-liberation fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk
)
test_packages=(
    libbenchmark-dev
    clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
    python3 python3-numpy python3-scipy fontconfig
    xvfb poppler-utils gnuplot-nox
    desktop-file-utils appstream dpkg-dev librsvg2-bin groff-base
)
case "$profile" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "setup.sh: unknown profile '$profile' (run or test)" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo=(sudo)
else
    echo "These Debian packages are missing, and installing them needs root. Run:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
