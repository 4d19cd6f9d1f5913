# Sourced by the checks: source_files ROOT PATTERN... prints, one a line and
# relative to ROOT, the files to check: the git-tracked ones when ROOT is the
# top of a git work tree, else every match outside build folders.
source_files() {
  local root=$1
  shift
  if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$(cd "$root" && pwd -P)" ]; then
    git -C "$root" ls-files -- "$@"
  else
    local names=()
    for p in "$@"; do names+=(-o -name "$p"); done
    (cd "$root" && find . \( -path './build*' -o -path './.*' \) -prune -o -type f \( "${names[@]:1}" \) -print |
      sed 's|^\./||' | LC_ALL=C sort)
  fi
}
