#!/usr/bin/env bash
# Runs a libFuzzer target for a fixed number of inputs (not a time), from its
# seed corpus, without writing into the seeds. One input that runs past a
# minute (DEVYATIK_FUZZ_INPUT_TIMEOUT seconds) is a finding too (a search
# gone exponential), not an hour of ctest waiting for its timeout:
#   run_fuzz.sh TARGET RUNS SEEDS [RANDOM_SEED]
# DEVYATIK_FUZZ_SCALE multiplies RUNS (make fuzz); a finding fails the run
# and leaves the crashing input in the work folder it names.
set -euo pipefail
target=$1
runs=$(( $2 * ${DEVYATIK_FUZZ_SCALE:-1} ))
seeds=$3
random_seed=${4:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/devyatik-fuzz-XXXXXX")
mkdir -p "$work/corpus"
status=0
"$target" -runs="$runs" -seed="$random_seed" -max_len="${DEVYATIK_FUZZ_MAX_LEN:-4096}" -print_final_stats=1 -timeout="${DEVYATIK_FUZZ_INPUT_TIMEOUT:-60}" \
    -artifact_prefix="$work/" "$work/corpus" "$seeds" >"$work/log" 2>&1 || status=$?
grep -E "^stat::number_of_executed_units|^stat::peak_rss|^Done" "$work/log" || true
if [ "$status" -ne 0 ]; then
    tail -n 40 "$work/log" >&2
    echo "finding kept in $work" >&2
    exit "$status"
fi
rm -rf "$work"
echo "$(basename "$target"): $runs inputs, no finding"
