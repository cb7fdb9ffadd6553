#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz") and runs each for SECONDS (30 by default) from its first inputs, which
# tests/fuzz/SeedWriter.cpp writes, and from the inputs of past findings in tests/fuzz/regressions/. Prints for each
# target the executions, the coverage reached and the findings, and fails when there is a finding.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     all targets when none is named
#
# FUZZ_JOBS sets how many targets run at once (4 by default). New corpus entries go to build-fuzz/corpus/TARGET,
# findings to build-fuzz/findings/TARGET, each run's output to build-fuzz/logs/TARGET.log; the source tree is never
# written. A finding is repeated with: build-fuzz/fuzzbin/TARGET FILE
set -euo pipefail
source "$(dirname "$0")/setup.sh"
cd "$root"

seconds=${1:-30}
(($# == 0)) || shift
parallel=${FUZZ_JOBS:-4}
folder=$root/build-fuzz

install_packages
build fuzz fuzz_targets

targets=("$@")
if ((${#targets[@]} == 0)); then
    for program in "$folder"/fuzzbin/*; do
        [[ $(basename "$program") == fuzz_seeds ]] || targets+=("$(basename "$program")")
    done
fi
for target in "${targets[@]}"; do
    [[ -x $folder/fuzzbin/$target ]] || { echo "No fuzz target \"$target\"" >&2; exit 2; }
done

rm -rf "$folder/seeds"
"$folder/fuzzbin/fuzz_seeds" "$folder/seeds"
mkdir -p "$folder/logs"

# A hang is an input that takes over 10 s, and an allocation of over 2 GiB is a finding too.
run_target() {
    local target=$1 corpus=$folder/corpus/$1 findings=$folder/findings/$1 options=()
    mkdir -p "$corpus" "$findings" "$folder/seeds/$target"
    local dictionary=$target
    [[ $target == @(setting_text|preset_file|panel_preset) ]] && dictionary=setting
    [[ -f tests/fuzz/dictionaries/$dictionary.dict ]] && options+=("-dict=tests/fuzz/dictionaries/$dictionary.dict")
    local inputs=("$corpus" "$folder/seeds/$target")
    [[ -d tests/fuzz/regressions/$target ]] && inputs+=("tests/fuzz/regressions/$target")
    local unwinding=1
    [[ $slow_unwinding == *" $target "* ]] && unwinding=0
    ASAN_OPTIONS=${ASAN_OPTIONS:-fast_unwind_on_malloc=$unwinding} "$folder/fuzzbin/$target" "${options[@]}" \
        -max_total_time="$seconds" -timeout=10 -malloc_limit_mb=2048 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/" "${inputs[@]}" >"$folder/logs/$target.log" 2>&1
}

# The inputs of these reach a leak inside a system library (see tests/fuzz/lsan.supp). Slow unwinding at each
# allocation gives it a stack that the suppressions can name; it halves the speed, so only these pay for it.
slow_unwinding=" setting_text "
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0}

started=$(date +%s)
failed=()
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
    echo "Fuzzing $target for ${seconds} s" >&2
    run_target "$target" &
done
wait || true

printf '%-16s %12s %8s %8s  %s\n' target executions edges corpus findings
for target in "${targets[@]}"; do
    log=$folder/logs/$target.log
    executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    entries=$(find "$folder/corpus/$target" -type f | wc -l)
    found=$(find "$folder/findings/$target" -type f -newermt "@$started" -printf '%f ' 2>/dev/null || true)
    if [[ -n $found ]] || ! grep -q 'Done [0-9]* runs' "$log"; then
        failed+=("$target")
        [[ -n $found ]] || found="(stopped early: see $log)"
    fi
    printf '%-16s %12s %8s %8s  %s\n' "$target" "${executions:-?}" "${edges:-?}" "$entries" "${found:-none}"
done

if ((${#failed[@]})); then
    echo "Findings in: ${failed[*]}; the logs are in $folder/logs" >&2
    exit 1
fi
