#!/usr/bin/env bash
# check-format.sh [ROOT]: fails when a C or C++ file under ROOT does not match
# its .clang-format (run `clang-format -i FILE` to mend it).
set -euo pipefail
root=${1:-$(dirname "$0")/../..}
. "$(dirname "$0")/source-files.sh"

tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
  for t in clang-format-14 clang-format; do  # the version the files were formatted with first
    if command -v "$t" >/dev/null; then tool=$t && break; fi
  done
fi
[ -n "$tool" ] || { echo "check-format: clang-format is not installed" >&2; exit 2; }

mapfile -t files < <(source_files "$root" '*.cpp' '*.h' '*.c')
[ ${#files[@]} -gt 0 ] || { echo "check-format: no source files under $root" >&2; exit 2; }
# One run over every file; its complaints name the files, and its exit code
# also catches a file it could not read.
rc=0
report=$(cd "$root" && "$tool" --dry-run -Werror "${files[@]}" 2>&1) || rc=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' <<<"$report" | LC_ALL=C sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  printf 'check-format: not formatted: %s\n' "${bad[@]}" >&2
  echo "check-format: ${#bad[@]} of ${#files[@]} files differ from .clang-format (clang-format -i FILE)" >&2
  exit 1
fi
if [ $rc -ne 0 ]; then
  printf '%s\n' "$report" | tail -20 >&2
  echo "check-format: $tool failed" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
