#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each on a copy of its committed
# corpus for SECONDS (default 30), all at once; a finding fails the run with
# its reproducer in the build folder. With --grow, the inputs that reach new
# code are added to the committed corpus instead.
#   usage: tests/fuzz/run.sh [--grow] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
grow=false
if [ "${1:-}" = --grow ]; then grow=true; shift; fi
seconds=${1:-30}
# The fuzz preset (CMakePresets.json) builds with clang into build-fuzz;
# PELORIN_CMAKE_ARGS adds to its configure step.
build=build-fuzz
cmake --preset fuzz ${PELORIN_CMAKE_ARGS:-} >/dev/null
cmake --build --preset fuzz
pids=()
for fuzzer in FuzzText FuzzDateTime FuzzFieldReader FuzzCatchLog FuzzMessageLoader FuzzMessageComposer; do
  corpus=tests/fuzz/corpus/$fuzzer
  if ! $grow; then
    rm -rf "$build/corpus/$fuzzer"
    mkdir -p "$build/corpus/$fuzzer"
    [ -d "$corpus" ] && cp -r "$corpus/." "$build/corpus/$fuzzer/"
    corpus=$build/corpus/$fuzzer
  fi
  mkdir -p "$corpus" "$build/findings/$fuzzer"
  "$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/findings/$fuzzer/" -print_final_stats=1 "$corpus" \
    >"$build/findings/$fuzzer.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; fi
done
for fuzzer in FuzzText FuzzDateTime FuzzFieldReader FuzzCatchLog FuzzMessageLoader FuzzMessageComposer; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$fuzzer.log" | grep -o '[0-9]*$' || echo 0)
  if grep -q 'ERROR: \|SUMMARY: ' "$build/findings/$fuzzer.log"; then
    echo "$fuzzer: FINDING, see $build/findings/$fuzzer.log"; status=1
  else
    echo "$fuzzer: $runs runs, no finding"
  fi
done
exit $status
