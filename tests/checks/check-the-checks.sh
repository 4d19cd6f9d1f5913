#!/usr/bin/env bash
# Proves the format and layer checks on small trees: each passes a clean tree
# and fails on a deliberately bad file. Usage: check-the-checks.sh SOURCE_ROOT
set -uo pipefail
root=$(cd "$1" && pwd)
checks=$root/tools/checks
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0

# expect CODE WHAT COMMAND...: runs the command and checks its exit code.
expect() {
  local want=$1 what=$2
  shift 2
  local got=0
  "$@" >"$tree.out" 2>&1 || got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"
    sed 's/^/  | /' "$tree.out"
    failures=$((failures + 1))
  else
    echo "ok: $what"
  fi
}
# expect_said TEXT WHAT: the last command's output names TEXT.
expect_said() {
  if ! grep -qF -- "$1" "$tree.out"; then
    echo "FAIL: $2: the output does not name $1"
    failures=$((failures + 1))
  fi
}

mkdir -p "$tree"/{platform,data,gfx,tools/x,tests/x}
cp "$root/.clang-format" "$tree/"
printf '#pragma once\n\nint Twice(int x);\n' >"$tree/data/Good.h"
printf '#include "data/Good.h"\n\nint Twice(int x) { return 2 * x; }\n' >"$tree/data/Good.cpp"
printf '#include "data/Good.h"\n#include "platform/P.h"\n' >"$tree/gfx/Down.cpp"
printf '#include "editor/Anything.h"\n#include "gfx/Down.h"\n' >"$tree/tools/x/Tool.cpp"
printf '#include "tests/x/Helper.h"\n' >"$tree/tests/x/Test.cpp"
printf '#pragma once\n' >"$tree/platform/P.h"

expect 0 "format: a formatted tree passes" bash "$checks/check-format.sh" "$tree"
printf 'int  Badly( ){return 1;}\n' >"$tree/data/Bad.cpp"
expect 1 "format: an unformatted file fails" bash "$checks/check-format.sh" "$tree"
expect_said "data/Bad.cpp" "format: the unformatted file is named"
rm "$tree/data/Bad.cpp"

expect 0 "layers: includes of lower layers pass" bash "$checks/check-layers.sh" "$tree"
printf '#include "data/Good.h"\n#include "gfx/Down.h"\n' >"$tree/data/Up.cpp"
expect 1 "layers: an include of a higher layer fails" bash "$checks/check-layers.sh" "$tree"
expect_said "data/Up.cpp:2" "layers: the bad include is named"
printf '# known\ndata/Up.cpp gfx/Down.h\n' >"$tree/exceptions.txt"
LAYER_EXCEPTIONS="$tree/exceptions.txt" expect 0 "layers: a listed exception passes" \
  bash "$checks/check-layers.sh" "$tree"
rm "$tree/data/Up.cpp"
printf '#include "tests/x/Helper.h"\n' >"$tree/platform/UsesTests.cpp"
expect 1 "layers: a module including a test helper fails" bash "$checks/check-layers.sh" "$tree"
rm "$tree/platform/UsesTests.cpp"

# In a git work tree only the tracked files count.
if command -v git >/dev/null; then
  git -C "$tree" init -q && git -C "$tree" add -A
  printf 'int  Untracked( ){return 1;}\n' >"$tree/data/Untracked.cpp"
  expect 0 "format: an untracked file is not checked" bash "$checks/check-format.sh" "$tree"
  printf 'int  Tracked( ){return 1;}\n' >"$tree/data/Tracked.cpp"
  git -C "$tree" add data/Tracked.cpp
  expect 1 "format: a tracked unformatted file fails" bash "$checks/check-format.sh" "$tree"
  expect_said "data/Tracked.cpp" "format: the tracked file is named"
fi

rm -f "$tree.out"
if [ $failures -ne 0 ]; then
  echo "$failures checks of the checks failed"
  exit 1
fi
echo "the format and layer checks catch what they should"
