#!/bin/sh
# Fails when the program, or any library it loads, needs a Qt library.
#   usage: links_no_qt.sh PROGRAM
program=${1:?usage: links_no_qt.sh PROGRAM}
libraries=$(ldd "$program") || { echo "ldd cannot read $program"; exit 1; }
qt=$(echo "$libraries" | grep -i 'libQt' || true)
if [ -n "$qt" ]; then
  echo "$program loads Qt:"
  echo "$qt"
  exit 1
fi
echo "$program: $(echo "$libraries" | wc -l) libraries, none of Qt"
