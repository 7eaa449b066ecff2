#!/usr/bin/env bash
# Checks the shipped tables (those written from the committed reference figures
# and the computed ones regenerated and compared with the committed files,
# leave-one-out validation of the unfolding, the interpolation errors measured
# again); builds everything (incrementally)
# and runs the whole test suite headless; installs into a temporary prefix and
# checks what was installed and the Debian package made from it; then the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzz targets (the
# table-file reader, spectrum files and forms, typed energy lists, the command
# line, chemical formulas, mass fractions): each one's committed corpus replayed, then a bounded fuzzing
# run with its share of FLUVANE_FUZZ_SECONDS. Any failure or sanitizer report
# fails the script.
#
# Stages that do not depend on each other run side by side, each into a log of
# its own that is printed whole when it ends (in a fixed order, so outputs
# never interleave); the first failing stage prints its log and ends the
# script. The sanitizer and fuzz builds run at a lower priority, so that the
# test suites beside them keep the processors they ask for. clang-tidy checks
# again only the units whose sources, included headers or compile commands
# changed since a clean check (scripts/clang-tidy-cached.py). FLUVANE_JOBS
# (default: the number of processors) bounds each build's parallel jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" test
export QT_QPA_PLATFORM=offscreen
jobs="${FLUVANE_JOBS:-$(nproc)}"
fuzz_seconds="${FLUVANE_FUZZ_SECONDS:-60}"

# Background stages: each a process group of its own (job control), so that an
# early end stops what it started.
set -m
logs="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-test-logs.XXXXXX")"
declare -A stage_pids=() stage_titles=() stage_started=()
stop_stages() {
    for name in "${!stage_pids[@]}"; do
        kill -- -"${stage_pids[$name]}" 2>/dev/null || true
    done
}
trap 'stop_stages; rm -rf "$logs"' EXIT
# stage NAME TITLE COMMAND...: runs COMMAND in the background into NAME's log.
stage() {
    local name="$1" title="$2"
    shift 2
    stage_titles[$name]="$title"
    stage_started[$name]="$SECONDS"
    "$@" >"$logs/$name.log" 2>&1 &
    stage_pids[$name]=$!
}
# await NAME...: waits for each stage in turn and prints its log; the first
# that failed ends the script.
await() {
    local name
    for name; do
        local status=0
        wait "${stage_pids[$name]}" || status=$?
        unset "stage_pids[$name]"
        echo "== ${stage_titles[$name]}"
        cat "$logs/$name.log"
        if [ "$status" -ne 0 ]; then
            echo "${stage_titles[$name]}: failed (status $status, after $((SECONDS - stage_started[$name])) s)" >&2
            exit 1
        fi
        echo "-- ${stage_titles[$name]}: passed at $SECONDS s"
    done
}

# Every tracked C++ file, the one list that the include rule, clang-format and
# clang-tidy check.
mapfile -t sources < <(cd "$root" && git ls-files -- '*.cpp' '*.h')

shipped_tables() {
    set -e
    # The tables written from the committed reference figures (scripts/reference/),
    # regenerated into a temporary folder and compared byte for byte.
    "$python" "$root/scripts/make-data.py" --check
    "$python" "$root/scripts/derive-elements.py" --check
    # The leave-one-out interpolation errors of every shipped table, measured again.
    "$python" "$root/scripts/interpolation-error.py" --check
    # The design face's metrics that SVG figures are laid out with, against the installed face.
    "$python" "$root/scripts/design-face.py" --check
}

includes_and_format() {
    set -e
    # Each library exports only its own folder, so a file reaches another layer's
    # header only through what it links; a relative path would step around that.
    if relative="$(cd "$root" && grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][.][.]?/' -- "${sources[@]}")"; then
        echo "$relative" >&2
        echo "includes: the lines above name a header by a relative path; include it by name, from a layer the file's library links" >&2
        exit 1
    fi
    echo "includes: none outside its layer"
    (cd "$root" && clang-format-14 --dry-run -Werror "${sources[@]}")
    echo "clang-format: every source as the style writes it"
}

clang_tidy() {
    set -e
    # Every translation unit of that list in the dev build's compile database (not
    # the generated moc files); any finding fails. A unit checked clean before,
    # with the same source, headers and compile command, is not checked again.
    local units
    mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep -E '[.]cpp$' | sed "s|^|$root/|")
    nice -n 10 "$python" "$root/scripts/clang-tidy-cached.py" "$root/build" "$root/build/clang-tidy.log" "$jobs" "${units[@]}" \
        || { grep -v -E '^(clang-tidy: [0-9]+ of|clang-tidy-14 |[0-9]+ warnings? generated|Suppressed [0-9]+ warnings|Use -header-filter)' \
            "$root/build/clang-tidy.log" >&2; echo "clang-tidy: findings above (all of them: build/clang-tidy.log)" >&2; exit 1; }
}

install_and_package() {
    set -e
    # What `cmake --install` puts under a prefix, and the .deb made from the same
    # install rules: same files, the entries valid, the dependencies named.
    prefix="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-prefix.XXXXXX")"
    fail() {
        echo "install and package: $*" >&2
        exit 1
    }
    cmake --install "$root/build" --prefix "$prefix" >/dev/null
    app_id=io.github.fluvane.Fluvane
    # Warnings fail as errors do. Its one hint, that Science and Education are
    # both main categories, is the menu placement wanted: the entry may show in both.
    desktop_report="$(desktop-file-validate "$prefix/share/applications/fluvane.desktop")" \
        || fail "desktop entry is not valid: $desktop_report"
    if grep -v ': hint: ' <<<"$desktop_report" | grep -q .; then
        fail "desktop entry: $desktop_report"
    fi
    metainfo_report="$(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1)" \
        || fail "metainfo is not valid: $metainfo_report"
    # One name for the quantity, the windows' own.
    for entry in "$prefix/share/applications/fluvane.desktop" "$prefix/share/metainfo/$app_id.metainfo.xml"; do
        grep -q 'カーマファクター' "$entry" || fail "${entry##*/} does not name the quantity カーマファクター"
        if grep -q 'カーマ係数' "$entry"; then fail "${entry##*/} names the quantity カーマ係数"; fi
    done

    [ -x "$prefix/bin/fluvane" ] || fail "no executable $prefix/bin/fluvane"
    # The executable and the modules it loads (the windows, the SVG writer).
    local binaries=("$prefix/bin/fluvane")
    for module in fluvane-windows.so fluvane-svg.so; do
        found="$(find "$prefix" -path "*/fluvane/modules/$module" -type f)"
        [ -n "$found" ] || fail "no module $module installed"
        binaries+=("$found")
    done
    for binary in "${binaries[@]}"; do
        if objdump -p "$binary" | grep -q -E 'RUNPATH|RPATH'; then
            fail "the installed ${binary##*/} carries a run path"
        fi
    done
    # The executable itself links no Qt library but Core: the subcommands load
    # only what they need.
    if objdump -p "$prefix/bin/fluvane" | awk '$1 == "NEEDED" { print $2 }' | grep -q -E '^libQt6(Gui|Widgets)'; then
        fail "the installed executable links Qt Gui or Widgets"
    fi
    # The installed program finds its SVG module in the prefix, without a display.
    figure="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-figure.XXXXXX")"
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/fluvane" plot --output "$figure/check.svg" \
        "$root/Data-A/Muscle.csv" || fail "the installed fluvane plot cannot write SVG"
    grep -q '<polyline' "$figure/check.svg" || fail "the installed fluvane plot wrote no curve"
    rm -rf "$figure"
    for folder in Data-A Data-B; do
        for table in "$root/$folder"/*.csv; do
            cmp -s "$table" "$prefix/share/fluvane/$folder/${table##*/}" \
                || fail "table $folder/${table##*/} not installed as shipped"
        done
    done
    # PNG width and height are the big-endian words at bytes 16 and 20.
    png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
    for size in 16 22 24 32 48 64 128 256; do
        icon="$prefix/share/icons/hicolor/${size}x${size}/apps/fluvane.png"
        [ -f "$icon" ] || fail "no icon $icon"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon"), not ${size}x${size}"
    done
    [ -f "$prefix/share/icons/hicolor/scalable/apps/fluvane.svg" ] || fail "no scalable icon"
    # The documents as Debian installs them: compressed, the copyright file not.
    doc_dir="$prefix/share/doc/fluvane"
    for doc in README.md DATA-SOURCES.md; do
        zcat "$doc_dir/$doc.gz" 2>/dev/null | cmp -s "$root/$doc" - || fail "$doc not installed as $doc.gz"
        [ ! -e "$doc_dir/$doc" ] || fail "$doc installed uncompressed too"
    done
    # The copyright file in the machine-readable format: the format line, and
    # each license that a Files paragraph names given its text in a paragraph of its own.
    copyright="$doc_dir/copyright"
    [ -f "$copyright" ] || fail "no $copyright"
    [ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
        || fail "copyright: the first line is not the format's"
    copyright_report="$(awk '
        /^$/ { files = 0; next }
        /^Files:/ { files = 1; has_files = 1 }
        /^License:/ { name = $2; if (files) named[name] = 1; else if (getline text > 0 && text ~ /^ /) texts[name] = 1 }
        END {
            if (!has_files) print "no Files paragraph"
            for (n in named) if (!(n in texts)) print "no text for license " n
        }' "$copyright")"
    [ -z "$copyright_report" ] || fail "copyright: $copyright_report"
    # The changelog, compressed, in Debian's format, naming the version the program reports.
    changelog_text="$(mktemp "${TMPDIR:-/tmp}/fluvane-changelog.XXXXXX")"
    zcat "$doc_dir/changelog.gz" >"$changelog_text" 2>/dev/null || fail "no changelog.gz in $doc_dir"
    changelog_version="$(dpkg-parsechangelog -l "$changelog_text" -S Version 2>&1)" \
        || fail "the changelog does not parse: $changelog_version"
    rm -f "$changelog_text"
    [ "fluvane $changelog_version" = "$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/fluvane" --version)" ] \
        || fail "the changelog's version $changelog_version is not the program's"
    man_page="$prefix/share/man/man1/fluvane.1.gz"
    [ -f "$man_page" ] || fail "no manual page $man_page"
    man_warnings="$(zcat "$man_page" | groff -man -Tutf8 -ww -z 2>&1)"
    [ -z "$man_warnings" ] || fail "the manual page has troff warnings: $man_warnings"
    man_text="$(zcat "$man_page" | MANWIDTH=200 man -l - 2>/dev/null)"
    if grep -q -F '\tab' <<<"$man_text"; then fail "the manual page renders a tab as \\tab"; fi
    # Every option of every subcommand's usage is in the manual page.
    for sub in value ratio mix plot fold; do
        for option in $(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/fluvane" "$sub" --help | grep -o -E -- '--[a-z]+(-[a-z]+)?' | sort -u); do
            grep -q -F -- "$option" <<<"$man_text" || fail "the manual page lacks $sub $option"
        done
    done
    for part in fluvane.conf XDG_DATA_HOME 'EXIT STATUS'; do
        grep -q -F -- "$part" <<<"$man_text" || fail "the manual page does not name $part"
    done
    # Started headless from a folder without tables, the installed viewer lists
    # the installed ones (a test module, preloaded, presses OK and prints the lists).
    # The lists sort by lower-case name.
    join_names() { (cd "$1" && ls -- *.csv) | awk '{ print tolower($0) "\t" $0 }' | LC_ALL=C sort | cut -f2 | paste -sd, -; }
    elsewhere="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-elsewhere.XXXXXX")"
    lists="$(cd "$elsewhere" && LD_PRELOAD="$root/build/tests/app/libtablelistreport.so" "$prefix/bin/fluvane")" \
        || fail "the installed viewer did not start and end: $lists"
    rmdir "$elsewhere"
    [ "$lists" = "File1: $(join_names "$root/Data-A")"$'\n'"File2: $(join_names "$root/Data-B")" ] \
        || fail "started elsewhere, the installed viewer lists: $lists"

    rm -f "$root/build"/fluvane_*.deb
    cpack_report="$(cd "$root/build" && cpack -G DEB 2>&1)" || fail "cpack failed: $cpack_report"
    shopt -s nullglob
    debs=("$root/build"/fluvane_*_"$(dpkg --print-architecture)".deb)
    shopt -u nullglob
    [ ${#debs[@]} -eq 1 ] || fail "cpack made no fluvane_<version>_<arch>.deb"
    deb="${debs[0]}"
    # The package holds exactly the installed files, under /usr.
    diff <(cd "$prefix" && find . -type f | sed 's|^\./|./usr/|' | sort) \
        <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort) \
        || fail "the package's files differ from the installed ones (< installed, > package)"
    # Nothing is linked from a public folder, so nothing runs ldconfig.
    control="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-control.XXXXXX")"
    dpkg-deb -e "$deb" "$control"
    if grep -r -l ldconfig "$control" >/dev/null; then fail "a maintainer script calls ldconfig"; fi
    rm -rf "$control"
    dpkg-deb -I "$deb" >/dev/null
    depends="$(dpkg-deb -f "$deb" Depends)"
    [ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "the package's section is not science"
    # The run-time needs that nothing links, and the package of every library the
    # executable or a module links.
    needed=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 qt6-qpa-plugins
        fonts-liberation fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk)
    multiarch="$(gcc -print-multiarch)"
    for lib in $(objdump -p "${binaries[@]}" | awk '$1 == "NEEDED" { print $2 }' | sort -u); do
        owner="$(dpkg -S "*/$multiarch/$lib" 2>/dev/null | head -n 1 | cut -d: -f1)"
        [ -n "$owner" ] || fail "no Debian package holds $lib"
        needed+=("$owner")
    done
    depends_names="$(tr ',' '\n' <<<"$depends" | sed -e 's/^ *//' -e 's/[ :].*//')"
    repeated="$(sort <<<"$depends_names" | uniq -d | paste -sd, -)"
    [ -z "$repeated" ] || fail "Depends names $repeated more than once: $depends"
    for package in "${needed[@]}"; do
        grep -q -x -F "$package" <<<"$depends_names" || fail "Depends lacks $package: $depends"
    done
    echo "installed and packaged: ${deb##*/}; Depends: $depends"
    rm -rf "$prefix"
}

sanitizer_build() {
    set -e
    cmake --preset asan >/dev/null
    nice -n 10 cmake --build --preset asan -j"$jobs"
}

sanitizer_tests() {
    set -e
    # The asan test preset sets the sanitizers' options: the first report ends the
    # test with a failing status; leaks count as reports (Qt's caches stay
    # reachable at exit, so they are not reported).
    ctest --preset asan -j"$jobs"
}

# Each target with its committed seed corpus and its share of the time: the
# two readers of untrusted files (tables, spectra) a quarter each; the parsers
# of typed text the rest.
targets=(
    "fuzz_kermatable corpus $((fuzz_seconds / 4))"
    "fuzz_fluence corpus-fluence $((fuzz_seconds / 4))"
    "fuzz_energylist corpus-energylist $((fuzz_seconds / 8))"
    "fuzz_commandline corpus-commandline $((fuzz_seconds / 8))"
    "fuzz_formula corpus-formula $((fuzz_seconds / 8))"
    "fuzz_fractions corpus-fractions $((fuzz_seconds / 8))"
)

fuzz_build() {
    set -e
    cmake --preset fuzz >/dev/null
    nice -n 10 cmake --build --preset fuzz -j"$jobs" --target $(for t in "${targets[@]}"; do printf '%s ' "${t%% *}"; done)
}

# One target: its committed corpus replayed, then fuzzed for its share of the
# time. Everything a fuzzer writes (its temporary input, new corpus entries,
# crash inputs) goes to a scratch folder outside the repository.
fuzz_target() {
    set -e
    local name="$1" corpus="$2" seconds="$3" scratch="$4"
    [ "$seconds" -ge 1 ] || seconds=1
    local fuzzer="$root/build-fuzz/fuzz/$name"
    local work="$scratch/$name"
    mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
    fuzz() {
        if ! (cd "$work" && TMPDIR="$work/tmp" nice -n 10 "$fuzzer" -artifact_prefix="$work/artifacts/" "$@"); then
            echo "$name failed; its inputs are kept in $work/artifacts" >&2
            exit 1
        fi
    }

    echo "== $name: corpus replay"
    local seeds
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
}

# The configurations are the presets of CMakePresets.json: dev, asan, fuzz
# (release is the benchmarks'); each treats a compiler warning as an error.
cd "$root"
# Debian's interpreter, which has the numpy and scipy the set-up script installs.
python=/usr/bin/python3
[ -x "$python" ] || python=python3

# Side by side: the table checks, the include rule and clang-format, and the
# sanitizer and fuzz builds (those at a lower priority), while the dev build
# and its tests run.
stage tables "shipped and computed tables: regenerate and compare, leave-one-out validation" shipped_tables
stage format "includes (no path outside a file's own layer) and clang-format (.clang-format)" includes_and_format
stage asan_build "sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer)" sanitizer_build
stage fuzz_build "fuzz target build (clang-14)" fuzz_build

echo "== build and test"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$jobs"
# clang-tidy and the installed files need the dev build only; the tests run
# beside them.
stage tidy "clang-tidy (.clang-tidy: the checks and why)" clang_tidy
stage install "install and package" install_and_package
ctest --preset dev -j"$jobs"
echo "-- dev tests: passed at $SECONDS s"

await tables format install
# The fuzz targets, all at once, each for its share of FLUVANE_FUZZ_SECONDS.
await fuzz_build
scratch="$(mktemp -d "${TMPDIR:-/tmp}/fluvane-fuzz.XXXXXX")"
fuzz_names=()
for entry in "${targets[@]}"; do
    read -r name corpus seconds <<<"$entry"
    stage "$name" "$name" fuzz_target "$name" "$corpus" "$seconds" "$scratch"
    fuzz_names+=("$name")
done
await asan_build
sanitizer_tests
await tidy "${fuzz_names[@]}"
rm -rf "$scratch"
echo "== all tests passed ($SECONDS s)"
