#!/bin/sh
# What the loader, the composer and the catch log make of every input of their
# fuzzers' corpora, natively and in the browser build under node: the same
# bytes, or the first difference.
#   usage: native_corpora.sh NATIVE_REPORT NODE WASM_REPORT CORPORA WORKDIR
native=$1 node=$2 wasm=$3 corpora=$4 work=$5
if [ ! -x "$native" ]; then
  echo "no native build at $native (cmake --preset ci && cmake --build --preset ci): skipped"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work" || exit 2
status=0
for pair in loader:FuzzMessageLoader composer:FuzzMessageComposer catchlog:FuzzCatchLog; do
  kind=${pair%%:*} corpus=$corpora/${pair#*:}
  "$native" "$kind" "$corpus" "$work/scratch" >"$work/$kind.native" || { echo "$kind: native report failed"; status=1; }
  "$node" "$wasm" "$kind" "$corpus" "$work/scratch" >"$work/$kind.wasm" || { echo "$kind: wasm report failed"; status=1; }
  inputs=$(grep -c '^== ' "$work/$kind.native")
  if cmp -s "$work/$kind.native" "$work/$kind.wasm"; then
    echo "$kind: $inputs inputs, $(wc -l <"$work/$kind.native") lines alike"
  else
    echo "$kind: the reports differ ($work/$kind.native, $work/$kind.wasm):"
    diff "$work/$kind.native" "$work/$kind.wasm" | head -20
    status=1
  fi
done
exit $status
