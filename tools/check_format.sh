#!/bin/sh
# Lists every C++ file that .clang-format would change, and fails if there is
# one; `tools/check_format.sh --fix` formats them instead.
cd "$(dirname "$0")/.." || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 77; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files '*.cpp' '*.h')
else
  files=$(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | grep -v '^./build')
fi
if [ "${1:-}" = --fix ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
drift=""
for file in $files; do
  clang-format "$file" | cmp -s - "$file" || drift="$drift $file"
done
if [ -n "$drift" ]; then
  echo "These files drift from .clang-format (tools/check_format.sh --fix mends them):"
  for file in $drift; do echo "  $file"; done
  exit 1
fi
