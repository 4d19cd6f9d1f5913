#!/usr/bin/env bash
# check-layers.sh [ROOT]: fails on an #include "module/..." that goes up a
# layer: code includes only its own layer and the layers below. Tools, tests,
# benchmarks and fuzzers may include anything; nothing includes them.
# The known exceptions, each to be mended, are listed in layer-exceptions.txt
# (or the file named by LAYER_EXCEPTIONS).
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
. "$(dirname "$0")/source-files.sh"

# The layers, lowest first.
layers='platform 0
data 1
codec 1
gfxdrv 1
gfx 2
media 2
world 3
behaviour 3
ai 3
ui 3
net 4
shell 5
screens 5
editor 6
scenario_editor 6
tools 9
tests 9
bench 9
fuzz 9'

exceptions=${LAYER_EXCEPTIONS:-$(cd "$(dirname "$0")" && pwd)/layer-exceptions.txt}
[ -f "$exceptions" ] || exceptions=/dev/null
mapfile -t files < <(source_files "$root" '*.cpp' '*.h' '*.c')
[ ${#files[@]} -gt 0 ] || { echo "check-layers: no source files under $root" >&2; exit 2; }
cd "$root"
awk -v table="$layers" -v exceptions="$exceptions" '
  BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) { split(rows[i], f, " "); layer[f[1]] = f[2] }
    bad = 0
  }
  FILENAME == exceptions { if ($0 !~ /^[ \t]*(#|$)/) allowed[$1 " " $2] = 1; next }
  FNR == 1 { split(FILENAME, parts, "/"); own = parts[1]; mine = (own in layer) && layer[own] < 9 }
  mine && /^[ \t]*#[ \t]*include[ \t]*"[^"\/]+\// {
    path = $0
    sub(/^[^"]*"/, "", path)
    sub(/".*/, "", path)
    target = path
    sub(/\/.*/, "", target)
    if ((target in layer) && layer[target] > layer[own] && !((FILENAME " " path) in allowed)) {
      printf "%s:%d: %s (layer %d) includes %s (layer %d)\n", FILENAME, FNR, own, layer[own], target, layer[target] > "/dev/stderr"
      bad++
    }
  }
  END {
    if (bad) { printf "check-layers: %d includes go up a layer\n", bad > "/dev/stderr"; exit 1 }
  }' "$exceptions" "${files[@]}"
echo "check-layers: ${#files[@]} files keep to their layers"
