#!/bin/sh
# Runs clang-tidy with the project's .clang-tidy over every C++ source of the
# tree that the build in $1 compiles (its compile_commands.json), and fails on
# any finding. The build's own generated sources (moc, resources) are not ours
# to mend and are left out.
cd "$(dirname "$0")/.." || exit 2
build=${1:?usage: tools/check_tidy.sh BUILD-FOLDER}
command -v clang-tidy >/dev/null || { echo "clang-tidy is not installed"; exit 77; }
[ -f "$build/compile_commands.json" ] || { echo "$build/compile_commands.json: no such file (configure with CMAKE_EXPORT_COMPILE_COMMANDS)"; exit 2; }
source_dir=$(pwd -P)
build_dir=$(cd "$build" && pwd -P)
files=$(/usr/bin/python3 - "$build_dir/compile_commands.json" "$source_dir" "$build_dir" <<'PY'
import json, os, sys
commands, source, build = sys.argv[1:]
seen = set()
for entry in json.load(open(commands)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(build + os.sep) or not path.startswith(source + os.sep):
        continue
    if path not in seen:
        seen.add(path)
        print(path)
PY
)
[ -n "$files" ] || { echo "$build/compile_commands.json lists none of the tree's sources"; exit 2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "$files" | xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$build_dir" >"$log" 2>&1
status=$?
# A file is listed once for each translation unit that includes it; show each
# finding once.
findings=$(grep -E '^[^ ].*: (warning|error): ' "$log" | sort -u)
if [ $status -ne 0 ] || [ -n "$findings" ]; then
  if [ -n "$findings" ]; then
    echo "clang-tidy found (each fix the check names mends it, or a NOLINT with its reason):"
    echo "$findings" | sed "s#^$source_dir/#  #"
  else
    cat "$log"
  fi
  exit 1
fi
echo "clang-tidy: $(echo "$files" | wc -l) sources, no findings"
