#!/usr/bin/env bash
# Runs the sanitiser build of the program in bulk mode, with two looks of many operations, over files of many kinds:
# sound, odd and damaged ones that bulk_inputs makes afresh. Fails when a sanitiser reports anything, when the program
# does not end by itself, or when it writes none of the files that it can read. Refusals of files that the program
# does not open are no failure.
#
#     scripts/bulk-under-sanitisers.sh [BUILD FOLDER]      (default: build-asan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-asan}" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config \
    XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Qt's offscreen platform never frees its screen, and Lensfun loses a path that it built with GLib.
printf 'leak:libqoffscreen\nleak:QScreen::QScreen\nleak:g_realloc\n' >"$work/known-leaks"
export LSAN_OPTIONS="print_suppressions=0:fast_unwind_on_malloc=0:suppressions=$work/known-leaks"
# A report ends the program with a status of its own; the program's own failures end it with 1. An allocation that
# cannot be had gives the program its exception, as in the tests.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:exitcode=86"
export UBSAN_OPTIONS="print_stacktrace=1:exitcode=86"

"$build/testbin/bulk_inputs" "$work"

status=0
(cd "$work" && timeout 600 "$build/bin/velumine" "-bulk=in:presets:out") >"$work/written" 2>"$work/errors" ||
    status=$?

readable=$(find "$work/in" -type f ! -name 'grey.tif' ! -name 'huge-header.jpg' | wc -l)
# Only the renderings: a raw file's own copy travels with its TIFF.
written=$(find "$work/out" -type f -name '* - Checks__*' 2>/dev/null | wc -l)
presets=$(find "$work/presets" -name '*.f1s' | wc -l)
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|Leak|Undefined)' "$work/errors" ||
    ((status > 1)) || ((written != readable * presets)); then
    cat "$work/errors" >&2
    echo "The bulk run under the sanitisers failed: exit status $status, $written of $((readable * presets)) files" \
        "written." >&2
    exit 1
fi
echo "The bulk run under the sanitisers wrote $written files and reported nothing." >&2
