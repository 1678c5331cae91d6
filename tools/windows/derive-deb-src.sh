#!/usr/bin/env bash
# Prints deb-src lines (one-line format) for the binary archives this machine
# already uses, read from its own apt configuration, so that source packages
# can be fetched from the same mirror without naming one anywhere.
#
#   derive-deb-src.sh [APT_ETC_DIR]      (default /etc/apt)
#
# Only entries for this release (VERSION_CODENAME and its -updates/-security
# suites) are kept, since third-party archives seldom carry sources and one
# missing index would fail the whole update; if nothing matches, all are kept.
set -euo pipefail

etc="${1:-/etc/apt}"
codename=""
if [[ -r /etc/os-release ]]; then
  codename="$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")"
fi

files=()
[[ -f "$etc/sources.list" ]] && files+=("$etc/sources.list")
shopt -s nullglob
for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do files+=("$f"); done
((${#files[@]})) || { echo "no apt sources under $etc" >&2; exit 1; }

awk -v codename="$codename" '
  function flush_stanza(   n, types, uris, suites, i, j, k, t, isdeb) {
    if (!in_stanza) return
    in_stanza = 0
    if (tolower(f["enabled"]) == "no") { delete f; return }
    isdeb = 0
    n = split(f["types"], types, /[ \t]+/)
    for (i = 1; i <= n; i++) if (types[i] == "deb") isdeb = 1
    if (isdeb) {
      nu = split(f["uris"], uris, /[ \t]+/)
      ns = split(f["suites"], suites, /[ \t]+/)
      for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
        if (uris[i] != "" && suites[j] != "") emit(uris[i], suites[j], f["components"], signed)
    }
    delete f
  }
  function emit(uri, suite, comps, key) {
    gsub(/^[ \t]+|[ \t]+$/, "", comps)
    if (uri ~ /^cdrom:/) return
    line = "deb-src " (key != "" ? "[signed-by=" key "] " : "") uri " " suite (comps != "" ? " " comps : "")
    if (!(line in seen)) { seen[line] = 1; order[++count] = line; suite_of[count] = suite }
  }
  FNR == 1 { flush_stanza(); deb822 = (FILENAME ~ /\.sources$/) }
  deb822 {
    if ($0 ~ /^[ \t]*#/) next
    if ($0 ~ /^[ \t]*$/) { flush_stanza(); next }
    if ($0 ~ /^[ \t]/) { if (last == "signed-by") signed = ""; next }  # continuation: an inline key
    key = tolower(substr($0, 1, index($0, ":") - 1))
    val = substr($0, index($0, ":") + 1)
    gsub(/^[ \t]+|[ \t]+$/, "", val)
    if (!in_stanza) { in_stanza = 1; signed = "" }
    f[key] = val
    last = key
    if (key == "signed-by") signed = (val ~ /^\// ? val : "")
    next
  }
  {
    sub(/#.*/, "")
    if ($1 != "deb") next
    rest = substr($0, index($0, "deb") + 3)
    key = ""
    if (match(rest, /\[[^]]*\]/)) {
      opts = substr(rest, RSTART + 1, RLENGTH - 2)
      rest = substr(rest, RSTART + RLENGTH)
      n = split(opts, o, /[ \t]+/)
      for (i = 1; i <= n; i++) if (o[i] ~ /^signed-by=/) key = substr(o[i], 11)
    }
    n = split(rest, w, /[ \t]+/)
    uri = ""; suite = ""; comps = ""
    for (i = 1; i <= n; i++) {
      if (w[i] == "") continue
      if (uri == "") uri = w[i]
      else if (suite == "") suite = w[i]
      else comps = comps " " w[i]
    }
    if (uri != "" && suite != "") emit(uri, suite, comps, key)
  }
  END {
    flush_stanza()
    kept = 0
    for (i = 1; i <= count; i++)
      if (codename != "" && (suite_of[i] == codename || index(suite_of[i], codename "-") == 1)) { print order[i]; kept++ }
    if (!kept) for (i = 1; i <= count; i++) print order[i]
  }
' "${files[@]}"
